#pragma once
// OrvaleServerManager: the maker's backend's clock (GET <backend>/mobile/info with the bearer
// token, 3 s time-out). The facade uses it to tell whether the backend can be reached. The query
// runs beside the frame loop, at most one at a time: GetServerTime answers at once with the result
// of the latest finished query and starts the next one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class HttpCall;

// The backend's answer: {"ts_int": <int>}.
struct OrvaleServerTime {
  int32_t ts_int = -1;
  // Reads an answer body; nothing when it is not a JSON object holding an integer ts_int.
  static std::optional<OrvaleServerTime> FromJson(std::string_view body);
};

class OrvaleServerManager {
 public:
  static constexpr double kTimeOutSeconds = 3;
  // The time of the latest answered query, or -1 (not answered, a failure, a bad body, no backend).
  static int32_t GetServerTime();
  // The same, but nothing while no query has finished yet (the offline-time accounting waits for a
  // first verdict rather than counting the start of the run as offline).
  static std::optional<int32_t> Poll();

  enum class QueryState { Idle, InFlight };
  static QueryState State();
  static int32_t LastAnswer() { return s_Last; }
  static int Queries() { return s_Queries; }
  static int Failures() { return s_Failures; }
  static void Reset();

 private:
  static inline std::shared_ptr<HttpCall> s_Call;
  static inline int32_t s_Last = -1;
  static inline bool s_Answered = false;
  static inline int s_Queries = 0;
  static inline int s_Failures = 0;
};
