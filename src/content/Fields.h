#pragma once
// FieldReader and FieldWriter: the two visitors of a component's authored fields. The reader sets
// fields from a level file's JSON (references are resolved after the whole level is built); the
// writer turns fields into JSON for dumps and panels.
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "content/EnumNames.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Json.h"

class LevelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns an object path (optionally "Path:TypeName" to pick a component) into an object.
using PathResolver = std::function<SceneObject*(const std::string& path)>;

class FieldReader {
 public:
  FieldReader(const Json& fields, std::string where) : m_Fields(fields), m_Where(std::move(where)) {}

  template <class T>
  void operator()(const char* name, T& field) {
    auto it = m_Fields.find(name);
    if (it == m_Fields.end()) return;
    m_Used.insert(name);
    Read(name, *it, field);
  }
  // A field's mark (kRequired, kHandedOut) matters to the checks, not to reading or writing it.
  template <class T, class Mark>
  void operator()(const char* name, T& field, Mark) {
    (*this)(name, field);
  }
  // Every field the file set must exist on the component.
  void CheckAllUsed() const;
  // References found while reading, resolved once every object of the level exists.
  void ResolveReferences(const PathResolver& resolve) const;

 private:
  void Fail(const std::string& name, const std::string& why) const;
  template <class T>
  void Read(const char* name, const Json& j, T& field);
  template <class T>
  void ReadRef(const char* name, const Json& j, Ref<T>& field);

  const Json& m_Fields;
  std::string m_Where;
  std::set<std::string> m_Used;
  std::vector<std::function<void(const PathResolver&)>> m_Deferred;
};

class FieldWriter {
 public:
  template <class T>
  void operator()(const char* name, T& field) {
    out[name] = Write(field);
  }
  // A field's mark (kRequired, kHandedOut) matters to the checks, not to reading or writing it.
  template <class T, class Mark>
  void operator()(const char* name, T& field, Mark) {
    (*this)(name, field);
  }
  Json out = Json::object();

 private:
  template <class T>
  static Json Write(const T& field);
};

// Lists the required references of a component that are unset (once its level is wired); those the
// scene's builder hands out only once `wired` says the builder has handed them out.
class RequiredCheck {
 public:
  explicit RequiredCheck(bool wired = false) : m_Wired(wired) {}
  template <class T>
  void operator()(const char*, T&) {}
  template <class T>
  void operator()(const char* name, Ref<T>& field, RequiredField) {
    if (!field) missing.push_back(name);
  }
  template <class T>
  void operator()(const char* name, Ref<T>& field, HandedOutField) {
    if (m_Wired && !field) missing.push_back(name);
  }
  std::vector<std::string> missing;

 private:
  bool m_Wired;
};

// ---- implementation ----

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// A whole number from the file that the field's type can hold as it is.
template <class T>
bool FitsIn(const Json& j) {
  if (std::is_same_v<T, bool>) return true;
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
  const int64_t v = j.get<int64_t>();
  if constexpr (std::is_signed_v<T>)
    return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
  else
    return v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<T>::max();
}

inline void FieldReader::Fail(const std::string& name, const std::string& why) const {
  throw LevelError(m_Where + ": field \"" + name + "\" " + why);
}

template <class T>
void FieldReader::ReadRef(const char* name, const Json& j, Ref<T>& field) {
  if (j.is_null()) {
    field = nullptr;
    return;
  }
  if (!j.is_string()) Fail(name, "must be an object path");
  const std::string path = j.get<std::string>();
  const std::string where = m_Where;
  Ref<T>* target = &field;
  m_Deferred.push_back([target, path, where, name = std::string(name)](const PathResolver& resolve) {
    SceneObject* o = resolve(path);
    if (!o) throw LevelError(where + ": field \"" + name + "\" refers to \"" + path + "\", which is not in the level");
    if constexpr (std::is_same_v<T, SceneObject>) {
      *target = o;
    } else {
      const size_t colon = path.rfind(':');
      T* found = nullptr;
      if (colon != std::string::npos) {
        const std::string type = path.substr(colon + 1);
        for (auto& c : o->Components())
          if (c->TypeName() == type) found = dynamic_cast<T*>(c.get());
      } else {
        found = o->GetComponent<T>();
      }
      if (!found)
        throw LevelError(where + ": field \"" + name + "\" refers to \"" + path + "\", which has no " +
                         TypeNameOf(typeid(T)));
      *target = found;
    }
  });
}

template <class T>
void FieldReader::Read(const char* name, const Json& j, T& field) {
  try {
    if constexpr (IsRef<T>::value) {
      ReadRef(name, j, field);
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array()) Fail(name, "must be a list");
      field.clear();
      field.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i) Read(name, j[i], field[i]);
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) Fail(name, "must be true or false");
      field = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      // By name: a number or a name that is not one of the enum's would set a value nothing handles.
      if (!j.is_string() || !EnumFromName(j.get<std::string>(), field))
        Fail(name, "must be one of " + EnumNameList<T>() + (j.is_string() ? " (not \"" + j.get<std::string>() + "\")" : ""));
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) Fail(name, "must be a whole number");
      if (!FitsIn<T>(j)) Fail(name, "is out of range: " + j.dump());
      field = j.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) Fail(name, "must be a number");
      field = j.get<T>();
      if (!std::isfinite(field)) Fail(name, "must be a finite number, and " + j.dump() + " is not one");
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) Fail(name, "must be text");
      field = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
      constexpr int n = T::length();
      if (!j.is_array() || static_cast<int>(j.size()) != n) Fail(name, "must be a list of " + std::to_string(n) + " numbers");
      for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) Fail(name, "must be a list of numbers");
        field[i] = j[i].get<float>();
        if (!std::isfinite(field[i])) Fail(name, "must be a list of finite numbers, and " + j[i].dump() + " is not one");
      }
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be authored in a level file");
    }
  } catch (const Json::exception& e) {
    Fail(name, std::string("cannot be read: ") + e.what());
  }
}

inline void FieldReader::CheckAllUsed() const {
  for (auto& [key, value] : m_Fields.items())
    if (!m_Used.count(key)) throw LevelError(m_Where + ": there is no field \"" + key + "\"");
}

inline void FieldReader::ResolveReferences(const PathResolver& resolve) const {
  for (auto& d : m_Deferred) d(resolve);
}

template <class T>
Json FieldWriter::Write(const T& field) {
  if constexpr (IsRef<T>::value) {
    auto* p = field.Get();
    if (!p) return nullptr;
    using Target = std::remove_cvref_t<decltype(*p)>;
    if constexpr (std::is_same_v<Target, SceneObject>)
      return p->Path();
    else if constexpr (std::is_base_of_v<Component, Target>)
      return p->Object().Path();
    else if (auto* c = dynamic_cast<const Component*>(p))  // an interface: the component behind it
      return c->Object().Path();
    else
      return nullptr;
  } else if constexpr (IsVector<T>::value) {
    Json a = Json::array();
    for (auto& v : field) a.push_back(Write(v));
    return a;
  } else if constexpr (std::is_enum_v<T>) {
    if (const std::string_view* name = EnumNameOf(field)) return std::string(*name);
    return static_cast<int>(field);  // a value without a name (a dump of a bad state) shows as its number
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                       std::is_same_v<T, glm::vec4>) {
    Json a = Json::array();
    for (int i = 0; i < T::length(); ++i) a.push_back(field[i]);
    return a;
  } else {
    return field;
  }
}
