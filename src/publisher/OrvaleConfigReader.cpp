/*
 * Turns the remote configuration between JSON text and typed records, in both directions, and
 * describes a document as readable lines. The records list their own members through Visit
 * (VisitColumns for localization rows), so reading, writing and describing differ only in the
 * visitor handed over. Reading does not stop at the first bad member: messages pile up in one
 * shared OrvaleConfigReading, and the document is handed over only when no refusal was collected.
 * Members the game does not know are listed as ignored and refuse nothing. A block missing from
 * the text stays an empty optional, which keeps it apart from a block that is present with default
 * values.
 */
#include "publisher/OrvaleConfigReader.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <set>

#include "platform/data/Json.h"
#include "platform/data/JsonReader.h"
#include "platform/data/TextFormat.h"

namespace {

// Limits of one numeric member, both ends allowed. A member is matched by name alone, so the same
// name in another record would get the same limits.
struct Range {
  const char* member;
  double min, max;
};

// What the game can play with. Outside these the reward timer, the tip heaps or the level gates
// would stop making sense (a bag every frame, thousands of bundles per tip, a negative price).
constexpr Range kGameRanges[] = {
    {"VideoRewardRequiringDuration", 1, 86400},
    {"VideoRewardPriceMultiplaier", 0, 1000},
    {"VideoRewardMaxPrice", 0, 100000000},
    {"CostumerTrainingMinTips", 0, 100000},
    {"CostumerTrainingMaxTips", 0, 100000},
    {"CostumerTrainingMinMoneySpawnIndex", 0, 50},
    {"CostumerTrainingMaxMoneySpawnIndex", 0, 50},
    {"CostumerShowerMinTips", 0, 100000},
    {"CostumerShowerMaxTips", 0, 100000},
    {"CostumerShowerMinMoneySpawnIndex", 0, 50},
    {"CostumerShowerMaxMoneySpawnIndex", 0, 50},
    {"InterstitialFromLevel", 0, 100000},
    {"RatePopUpAtLevel", 0, 100000},
    {"ColorPalleteChange", 0, 1000},
};

// Null means the member has no entry in the table; the number readers then fall back to wide
// limits of their own.
const Range* RangeOf(std::string_view member) {
  for (const Range& r : kGameRanges)
    if (member == r.member) return &r;
  return nullptr;
}

// Gives JSON on a single line. Bytes that are not UTF-8 come out as the replacement character,
// where the library's default would throw.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Walks the text one code point at a time: the lead byte tells how many bytes follow, the payload
// bits are put together in c, and the result is checked before i moves on. Empty text passes.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte choose the length: 0xE2 >> 4 is 0xE, so two more bytes follow.
    // A continuation byte standing first, such as 0x82, matches no pattern and gives -1.
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // Refuses a sequence cut off by the end of the text, before s[i + k] could read past it: a
    // two-byte lead as the last of 5 bytes has i + extra = 5, which is not below the size. The
    // negative test must come first, since extra joins unsigned arithmetic after it.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return false;
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
      c = (c << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by the number of extra bytes. C0 AF decodes to 0x2F, which is below the
    // 0x80 that a two-byte form must reach, so it is refused.
    if (c < kLeast[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

// A value of the document as a refusal quotes it: text escaped byte by byte, anything else in
// JSON with every non-ASCII character escaped, so no raw byte of the document reaches the log.
std::string Shown(const Json& value) {
  if (value.is_string()) return JsonReader::Quote(value.get_ref<const std::string&>());
  std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
  // The cut leaves 37 characters plus three dots, 40 in all. The text is pure ASCII by now, so the
  // cut cannot split a multi-byte character.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// A member name from the document, as a message names it: as it stands when it is a plain name,
// quoted and escaped otherwise.
std::string KeyName(const std::string& key) {
  bool plain = !key.empty() && key.size() <= 64;
  // The unsigned char matters: std::isalnum is undefined for negative values, which bytes above
  // 0x7F would be as plain char.
  for (unsigned char c : key) plain = plain && (std::isalnum(c) || c == '_');
  return plain ? key : JsonReader::Quote(key);
}

// Words for a refusal. The whole-number test has to precede is_number, which is true for whole
// numbers as well.
std::string TypeName(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "true/false";
  if (value.is_number_integer() || value.is_number_unsigned()) return "a whole number";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "text";
  if (value.is_array()) return "a list";
  return "an object";
}

// Reads one record's members from a JSON object, checking each one's type and range.
class RecordReader {
 public:
  // Holds references to the object and the result, so both must outlive the reader. The path
  // starts its messages, as in "localization[2].code".
  RecordReader(const Json& object, std::string path, OrvaleConfigReading& out)
      : m_Object(object), m_Path(std::move(path)), m_Out(out) {}

  void operator()(const char* name, std::string& member) {
    const Json* v = Find(name);
    if (!v) return;
    if (!v->is_string()) return Refuse(name, "must be text, not " + TypeName(*v));
    const std::string& s = v->get_ref<const std::string&>();
    if (!IsUtf8(s)) return Refuse(name, "is not UTF-8 text");
    // The limit counts bytes, not characters, so accented or non-Latin text reaches it sooner.
    if (s.size() > OrvaleConfigReader::kMaxTextBytes)
      return Refuse(name, "is longer than " + std::to_string(OrvaleConfigReader::kMaxTextBytes) + " bytes");
    member = s;
  }
  // Keeps an absent member apart from an empty one: absent leaves the optional unset, while ""
  // sets it to an empty string.
  void operator()(const char* name, std::optional<std::string>& member) {
    std::string s;
    // The string overload returns nothing, so its success is read from the refusal count: if that
    // has not grown, the text was accepted.
    const size_t before = m_Out.refusals.size();
    // Without this early return an absent member would add no refusal either and would be stored
    // as an empty string.
    if (!Find(name)) return;
    (*this)(name, s);
    if (m_Out.refusals.size() == before) member = std::move(s);
  }
  void operator()(const char* name, bool& member) {
    const Json* v = Find(name);
    if (!v) return;
    // The numbers 0 and 1 are refused too; nothing is converted to a boolean.
    if (!v->is_boolean()) return Refuse(name, "must be true or false, not " + Shown(*v));
    member = v->get<bool>();
  }
  void operator()(const char* name, int32_t& member) {
    const Json* v = Find(name);
    if (!v) return;
    const Range* range = RangeOf(name);
    // A double holds every int32_t exactly, so the limits lose nothing by sharing a type with the
    // table.
    const double lo = range ? range->min : std::numeric_limits<int32_t>::min();
    const double hi = range ? range->max : std::numeric_limits<int32_t>::max();
    const std::string want = "must be a whole number from " + std::to_string(static_cast<int64_t>(lo)) + " to " +
                             std::to_string(static_cast<int64_t>(hi));
    // A number written with a fraction or exponent, such as 5.0, is parsed as floating point and
    // refused here even though its value is whole.
    if (!v->is_number_integer() && !v->is_number_unsigned()) return Refuse(name, want + ", not " + Shown(*v));
    if (v->is_number_unsigned() ? v->get<uint64_t>() > static_cast<uint64_t>(hi)
                                : (v->get<int64_t>() < lo || v->get<int64_t>() > hi))
      return Refuse(name, want + ", not " + Shown(*v));
    // The value is at most hi, which never exceeds the int32_t maximum, so the narrowing keeps it
    // intact.
    member = static_cast<int32_t>(v->get<int64_t>());
  }
  void operator()(const char* name, float& member) {
    const Json* v = Find(name);
    if (!v) return;
    const Range* range = RangeOf(name);
    // The fallback limits lie well inside what a float can hold, so the cast at the end cannot
    // overflow.
    const double lo = range ? range->min : -1e30, hi = range ? range->max : 1e30;
    const std::string want = "must be a number from " + TextFormat::Double(lo) + " to " + TextFormat::Double(hi);
    if (!v->is_number()) return Refuse(name, want + ", not " + Shown(*v));
    const double d = v->get<double>();
    // NaN compares false with both limits, so only the isfinite test catches it. Whole numbers are
    // welcome here, unlike fractions in the int32_t overload.
    if (!std::isfinite(d) || d < lo || d > hi) return Refuse(name, want + ", not " + Shown(*v));
    member = static_cast<float>(d);
  }

  // Members of the object that no visit asked for.
  void NoteUnknown() {
    // Relies on the names Find has gathered, so it must run after the last visit; called earlier,
    // it would report members still to be read as unknown.
    for (auto it = m_Object.begin(); it != m_Object.end(); ++it)
      if (!m_Seen.count(it.key())) m_Out.ignored.push_back(m_Path + "." + KeyName(it.key()) + ": not a member the game reads");
  }

 private:
  const Json* Find(const char* name) {
    // Noted before the lookup and whatever the outcome, so a member that is later refused is not
    // listed as ignored as well.
    m_Seen.insert(name);
    const auto it = m_Object.find(name);
    return it == m_Object.end() ? nullptr : &*it;
  }
  void Refuse(const char* name, const std::string& why) { m_Out.refusals.push_back(m_Path + "." + name + ": " + why); }

  const Json& m_Object;
  std::string m_Path;
  OrvaleConfigReading& m_Out;
  std::set<std::string> m_Seen;
};

// Absent gives an empty optional without complaint; present but not an object, null included, is a
// refusal. A record with refused members is still returned, those members keeping their defaults,
// so that the checks after it can run; Read then withholds the whole document.
template <class Record>
std::optional<Record> ReadRecord(const Json& root, const char* member, OrvaleConfigReading& out) {
  const auto it = root.find(member);
  if (it == root.end()) return std::nullopt;
  if (!it->is_object()) {
    out.refusals.push_back(std::string(member) + ": must be an object, not " + TypeName(*it));
    return std::nullopt;
  }
  Record record{};
  RecordReader reader(*it, member, out);
  record.Visit(reader);
  reader.NoteUnknown();
  return record;
}

// Compares limits that are each acceptable alone: a minimum of 50 with a maximum of 20 is refused,
// equal values pass. A member that was absent or refused takes part with its default from the
// record.
void CheckOrder(const RemoteGameConfig& c, OrvaleConfigReading& out) {
  auto check = [&](int32_t lo, int32_t hi, const char* loName, const char* hiName) {
    if (lo > hi)
      out.refusals.push_back(std::string("game_config.") + loName + ": " + std::to_string(lo) + " is more than " +
                             hiName + " (" + std::to_string(hi) + ")");
  };
  check(c.CostumerTrainingMinTips, c.CostumerTrainingMaxTips, "CostumerTrainingMinTips", "CostumerTrainingMaxTips");
  check(c.CostumerShowerMinTips, c.CostumerShowerMaxTips, "CostumerShowerMinTips", "CostumerShowerMaxTips");
}

// An empty list is a valid result and differs from an absent one. A bad row does not end the
// reading, so one pass can report problems in several rows.
std::optional<std::vector<LocalizationData>> ReadLocalization(const Json& root, OrvaleConfigReading& out) {
  const auto it = root.find("localization");
  if (it == root.end()) return std::nullopt;
  if (!it->is_array()) {
    out.refusals.push_back("localization: must be a list, not " + TypeName(*it));
    return std::nullopt;
  }
  // Checked before the loop, so an oversized list costs one message and no row is read.
  if (it->size() > OrvaleConfigReader::kMaxLocalizationRows) {
    out.refusals.push_back("localization: more than " + std::to_string(OrvaleConfigReader::kMaxLocalizationRows) +
                           " rows");
    return std::nullopt;
  }
  std::vector<LocalizationData> rows;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& row = (*it)[i];
    const std::string path = "localization[" + std::to_string(i) + "]";
    if (!row.is_object()) {
      out.refusals.push_back(path + ": must be an object, not " + TypeName(row));
      continue;
    }
    LocalizationData data;
    RecordReader reader(row, path, out);
    // The count shows whether the code was already refused, for a wrong type for instance, so the
    // emptiness check adds no second message for it. A missing code leaves the string empty and is
    // caught there.
    const size_t before = out.refusals.size();
    reader("code", data.code);
    if (out.refusals.size() == before && data.code.empty()) out.refusals.push_back(path + ".code: must name the text");
    data.VisitColumns(reader);
    reader.NoteUnknown();
    rows.push_back(std::move(data));
  }
  return rows;
}

// Adds one line per member to the list, or a single line when the block is absent.
template <class Record>
void DescribeRecord(std::vector<std::string>& lines, const char* name, const std::optional<Record>& record) {
  if (!record) {
    lines.push_back(std::string(name) + ": not in the document; the values in use are kept");
    return;
  }
  // The visitor takes members by mutable reference, while the record comes in as const, so a copy
  // is walked.
  Record copy = *record;
  auto line = [&](const char* member, auto& value) {
    using T = std::decay_t<decltype(value)>;
    std::string text;
    // Strings are shown as JSON, so a line break inside one appears as an escape and the entry
    // stays on one line. The last branch takes whatever std::to_string accepts; a member of
    // another kind, such as an optional string, needs a branch of its own.
    if constexpr (std::is_same_v<T, std::string>)
      text = Dump(Json(value));
    else if constexpr (std::is_same_v<T, bool>)
      text = value ? "true" : "false";
    else if constexpr (std::is_same_v<T, float>)
      text = TextFormat::Float(value);
    else
      text = std::to_string(value);
    lines.push_back(std::string(name) + "." + member + " = " + text);
  };
  copy.Visit(line);
}

}  // namespace

// Joins the refusals with "; " for a single log line; empty when there are none.
std::string OrvaleConfigReading::RefusalLine() const {
  std::string line;
  for (const std::string& r : refusals) line += (line.empty() ? "" : "; ") + r;
  return line;
}

// Parses under limits, reads the blocks one after another into doc, then decides on the whole.
// Only a failed parse or a root that is not an object ends it early, since nothing is left to
// check then.
OrvaleConfigReading OrvaleConfigReader::Read(std::string_view text) {
  OrvaleConfigReading out;
  // Size and nesting are measured on the raw text before parsing, so a hostile document never
  // reaches the parser's recursion or allocates a huge tree. A member named twice is refused: the
  // last one would win unseen, and a second object could hide a first one the reader would refuse.
  JsonLimits limits;
  limits.maxBytes = kMaxDocumentBytes;
  limits.maxDepth = kMaxNesting;
  limits.refuseDuplicateKeys = true;
  auto parsed = JsonReader::Parse(text, limits);
  if (!parsed) {
    out.refusals.push_back("document: " + parsed.error);
    return out;
  }
  const Json& root = *parsed.value;
  if (!root.is_object()) {
    out.refusals.push_back("document: must be a JSON object, not " + TypeName(root));
    return out;
  }
  OrvaleRemoteJSONConfig doc;
  doc.game_config = ReadRecord<RemoteGameConfig>(root, "game_config", out);
  if (doc.game_config) CheckOrder(*doc.game_config, out);
  doc.game_settings = ReadRecord<OrvaleGameSettings>(root, "game_settings", out);
  doc.internals = ReadRecord<OrvaleGameInternals>(root, "internals", out);
  doc.ad_config = ReadRecord<OrvaleAdsConfig>(root, "ad_config", out);
  doc.ad_internals = ReadRecord<OrvaleAdsInternals>(root, "ad_internals", out);
  doc.localization = ReadLocalization(root, out);
  if (const auto v = root.find("version"); v != root.end()) {
    // The type test comes first because get_ref throws when the value is not a string.
    if (!v->is_string() || v->get_ref<const std::string&>().size() > 64 || !IsUtf8(v->get_ref<const std::string&>()))
      out.refusals.push_back("version: must be text of at most 64 bytes, not " + Shown(*v));
    else
      doc.version = v->get<std::string>();
  }
  // Must name each member read above; a block added there but not here would be read and also
  // reported as ignored.
  static const std::set<std::string> known = {"game_config", "game_settings", "internals", "ad_config",
                                              "ad_internals", "localization", "version"};
  for (auto it = root.begin(); it != root.end(); ++it)
    if (!known.count(it.key())) out.ignored.push_back(KeyName(it.key()) + ": not a member the game reads");
  // All or nothing: one refused member withholds the good blocks too, so a half-accepted document
  // is never handed over. Ignored members do not count against it.
  if (out.refusals.empty()) out.document = std::move(doc);
  return out;
}

namespace {
// Writes a record's members as one JSON object, in the record's order.
struct RecordWriter {
  Json& object;
  void operator()(const char* name, const std::string& value) { object[name] = value; }
  // An unset optional writes no member, so it is unset again when the text is read back.
  void operator()(const char* name, const std::optional<std::string>& value) {
    if (value) object[name] = *value;
  }
  void operator()(const char* name, bool value) { object[name] = value; }
  void operator()(const char* name, int32_t value) { object[name] = value; }
  // Widening is exact, so the text may show more digits than were typed: 0.1f is written as
  // 0.10000000149011612 and narrows back to the same float.
  void operator()(const char* name, float value) { object[name] = static_cast<double>(value); }
};

// An absent block is left out altogether rather than written as null, which ReadRecord would
// refuse.
template <class Record>
void WriteRecord(Json& root, const char* name, const std::optional<Record>& record) {
  if (!record) return;
  Record copy = *record;
  Json object = Json::object();
  RecordWriter writer{object};
  copy.Visit(writer);
  root[name] = std::move(object);
}
}  // namespace

// Writes what it is given without checking limits or order, so only Read tells whether the result
// would be accepted.
std::string OrvaleConfigReader::Write(const OrvaleRemoteJSONConfig& document) {
  // Keys in document order, as the maker's documents list them.
  Json root = Json::object();
  WriteRecord(root, "game_config", document.game_config);
  WriteRecord(root, "game_settings", document.game_settings);
  WriteRecord(root, "internals", document.internals);
  WriteRecord(root, "ad_config", document.ad_config);
  WriteRecord(root, "ad_internals", document.ad_internals);
  if (document.localization) {
    Json rows = Json::array();
    // The row is taken by value because VisitColumns hands out its members as mutable references.
    for (LocalizationData row : *document.localization) {
      Json object = Json::object();
      // The code is not left to VisitColumns; it is written separately here, just as
      // ReadLocalization reads it separately.
      object["code"] = row.code;
      RecordWriter writer{object};
      row.VisitColumns(writer);
      rows.push_back(std::move(object));
    }
    root["localization"] = std::move(rows);
  }
  if (document.version) root["version"] = *document.version;
  return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Covers the blocks in the order Write uses. For localization it gives only the number of rows,
// not their texts.
std::vector<std::string> OrvaleConfigReader::Describe(const OrvaleRemoteJSONConfig& document) {
  std::vector<std::string> lines;
  DescribeRecord(lines, "game_config", document.game_config);
  DescribeRecord(lines, "game_settings", document.game_settings);
  DescribeRecord(lines, "internals", document.internals);
  DescribeRecord(lines, "ad_config", document.ad_config);
  DescribeRecord(lines, "ad_internals", document.ad_internals);
  if (document.localization)
    lines.push_back("localization: " + std::to_string(document.localization->size()) + " texts");
  else
    lines.push_back("localization: not in the document; the texts in use are kept");
  if (document.version)
    lines.push_back("version = " + Dump(Json(*document.version)));
  else
    lines.push_back("version: not in the document; the version in use is kept");
  return lines;
}
