#include "audio/WavInfoCommand.h"

#include "audio/Reader.h"
#include "platform/core/Log.h"

int WavInfoMain(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  // The reader's log lines are this command's error output; the console echo would print them twice.
  Log::SetConsoleOff();
  Subscription forward = Log::OnMessage.Subscribe([&err](LogLevel level, const std::string& text) {
    err << Log::LevelName(level) << ": " << text << "\n";
  });
  if (files.empty()) {
    err << "usage: pumped wavinfo FILE...\n";
    return 1;
  }
  int status = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto metadata = Reader::GetMetadata(files[i]);
    if (!metadata) {
      status = 1;
      continue;
    }
    if (metadata->riffTypeID.empty()) {
      err << "error: " << files[i] << " is not a RIFF file\n";
      status = 1;
    }
    // Stopped at the chunk limit: what was read is shown, but the file was not read to its end.
    if (metadata->cutShort) status = 1;
    if (i > 0) out << "\n";
    out << metadata->GetAllMetadataAsString() << "\n";
  }
  return status;
}
