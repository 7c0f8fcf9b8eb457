// orva-host serve: the live cockpit on a web page.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orva::host::serve {

// The scenario of `orva-host serve` without --scenario: the aircraft ready on a runway with an
// ILS, every window open.
nlohmann::json default_live_scenario();

// Runs the command until SIGINT or SIGTERM; the exit status. `default_standins` and
// `default_sounds`: where the stand-in libraries and the cockpit's sounds are when --standins and
// --sounds do not say; `program`: argv[0].
int serve_command(const std::vector<std::string>& args, const std::string& default_standins,
                  const std::string& default_sounds, const char* program);

}  // namespace orva::host::serve
