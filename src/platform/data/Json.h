#pragma once
// The JSON type of the game: members keep the order they were inserted in, so a record written,
// read and written again comes out the same, byte for byte.
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
