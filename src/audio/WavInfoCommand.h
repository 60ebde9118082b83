#pragma once
// WavInfoMain: the "wavinfo" command. Prints the cue and format data of each wave file; the
// reader's complaints go to err (and not to the log's console echo, which it switches off).
// Returns 0 when every file was read to its end, 1 otherwise.
#include <ostream>
#include <string>
#include <vector>

int WavInfoMain(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);
