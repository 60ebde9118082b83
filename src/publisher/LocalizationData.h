#pragma once
// LocalizationData: one row of the configuration document's localised texts, a key and its text in
// each of the thirteen columns. A column the document leaves out stays empty here (not ""), so a
// look-up can tell a missing text from an empty one.
#include <optional>
#include <string>

struct LocalizationData {
  std::string code;
  std::optional<std::string> ar, de, en, fr, hi, it, jp, ko, pt, ru, sp, tr, zh;

  // Every column with its member name, in document order.
  template <class V>
  void VisitColumns(V& v) {
    v("ar", ar); v("de", de); v("en", en); v("fr", fr); v("hi", hi); v("it", it); v("jp", jp);
    v("ko", ko); v("pt", pt); v("ru", ru); v("sp", sp); v("tr", tr); v("zh", zh);
  }
};
