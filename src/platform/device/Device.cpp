/*
 * Answers questions about the machine from system files, uname and the environment, with a fixed
 * fallback where the model, system name or language cannot be had. UniqueIdentifier ties the
 * helpers together: it reads the stored line, checks its shape, and only when that fails draws a
 * new UUID and writes it. Nothing is cached in memory, so each call looks again.
 */
#include "platform/device/Device.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/data/AtomicFile.h"

namespace {

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// Checks the shape only, 36 characters with dashes at 8, 13, 18 and 23; the version and variant
// digits are not looked at.
bool IsUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

}  // namespace

std::string Device::Model() {
  std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "Desktop" : model;
}

std::string Device::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string Device::LanguageOfLocale(const std::string& locale) {
  std::string lang;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "C.UTF-8" stops at the dot with the single letter "c", so the length test turns it into "en"
  // too.
  if (lang.size() < 2 || lang.size() > 3 || locale == "C" || locale == "POSIX") return "en";
  return lang;
}

std::string Device::Language() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return LanguageOfLocale(v);
  return "en";
}

std::string Device::AppVersion() { return Application::version; }

std::string Device::NewUuid() {
  unsigned char b[16];
  // getentropy: the system's secure source, on Linux and in the browser (crypto.getRandomValues).
  if (getentropy(b, sizeof b) != 0) throw std::runtime_error("the secure random source failed");
  // The high half of the byte is replaced and the low half stays random: 0xAB becomes 0x4B.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 hex digits, 4 dashes and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

std::string Device::UniqueIdentifier(const std::string& dataDir) {
  const std::string path = dataDir + "/device-id";
  std::string id = FirstLine(path);
  if (IsUuid(id)) return id;
  id = NewUuid();
  // An identifier that could not be stored is not handed out, since the next run would make a
  // different one.
  if (AtomicFile::Write(path, id + "\n", 0600)) return "";
  return id;
}
