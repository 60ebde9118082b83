#pragma once
// ComponentTypes: the components a level file may configure, by type name, each with the list of
// its authored fields (its Visit member). The level loader, the scenario dump and the developer
// panel all go through it.
#include <functional>
#include <map>
#include <string>

#include "content/Fields.h"
#include "platform/core/Component.h"

class ComponentTypes {
 public:
  struct Entry {
    std::function<void(Component&, FieldReader&)> read;
    std::function<void(Component&, FieldWriter&)> write;
    std::function<void(Component&, RequiredCheck&)> check;
  };

  template <class T>
  static void Register() {
    Entry e;
    e.read = [](Component& c, FieldReader& r) { static_cast<T&>(c).Visit(r); };
    e.write = [](Component& c, FieldWriter& w) { static_cast<T&>(c).Visit(w); };
    e.check = [](Component& c, RequiredCheck& r) { static_cast<T&>(c).Visit(r); };
    Types()[TypeNameOf(typeid(T))] = std::move(e);
  }
  static const Entry* Find(const std::string& typeName) {
    auto it = Types().find(typeName);
    return it == Types().end() ? nullptr : &it->second;
  }

 private:
  static std::map<std::string, Entry>& Types() {
    static std::map<std::string, Entry> types;
    return types;
  }
};
