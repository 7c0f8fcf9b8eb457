/*
 * Checks a trace of JSON lines against the patterns a test expects. read_expectations vets the
 * shape first, and unmet_expectations relies on that, since it reads counts without checking their
 * type. Patterns under "lines" are counted over the whole trace; those under "sequence" must
 * appear in order, with other lines allowed between.
 */
#include "host/expectations.h"

namespace orva::host {
namespace {

using json = nlohmann::json;

// A line may carry more fields than the pattern names. A pattern with nothing but a count
// therefore matches every line.
bool matches(const json& pattern, const json& line) {
    for (auto& [field, want] : pattern.items()) {
        if (field == "count") continue;
        auto it = line.find(field);
        if (it == line.end() || *it != want) return false;
    }
    return true;
}

// Drops the count, which is reported separately.
std::string shown(const json& pattern) {
    json p = pattern;
    p.erase("count");
    return p.dump();
}

bool read_patterns(const json& expect, const char* member, bool counted, std::string* why) {
    auto it = expect.find(member);
    // A missing member is valid and expects nothing.
    if (it == expect.end()) return true;
    if (!it->is_array()) {
        *why = std::string("expect.") + member + " must be a list of patterns";
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& p = (*it)[i];
        const std::string where = std::string("expect.") + member + " entry " + std::to_string(i);
        if (!p.is_object() || p.empty()) {
            *why = where + " must be an object of trace-line fields";
            return false;
        }
        for (auto& [field, value] : p.items()) {
            if (field == "count") {
                if (!counted || !value.is_number_unsigned()) {
                    *why = where + ": count is a whole number, and only in expect.lines";
                    return false;
                }
            } else if (!value.is_primitive() || value.is_null()) {
                *why = where + ": field " + field + " must be a text, number or true/false";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool read_expectations(const json& expect, std::string* why) {
    if (!expect.is_object()) {
        *why = "expect must be an object with \"lines\" and/or \"sequence\"";
        return false;
    }
    for (auto& [member, value] : expect.items())
        if (member != "lines" && member != "sequence") {
            *why = "expect: unknown member \"" + member + "\"";
            return false;
        }
    // Stops at the first fault, so the message describes that one.
    return read_patterns(expect, "lines", true, why) && read_patterns(expect, "sequence", false, why);
}

std::vector<std::string> unmet_expectations(const json& expect, const std::vector<std::string>& trace) {
    std::vector<json> lines;
    lines.reserve(trace.size());
    // A line that does not parse becomes a value without fields instead of throwing.
    for (const std::string& t : trace) lines.push_back(json::parse(t, nullptr, false));
    std::vector<std::string> unmet;
    for (const json& p : expect.value("lines", json::array())) {
        size_t n = 0;
        for (const json& line : lines) n += matches(p, line) ? 1 : 0;
        // A count is exact, so 0 demands that no line matches; without one, a single match is
        // enough.
        if (p.contains("count") ? n != p["count"].get<size_t>() : n == 0)
            unmet.push_back(shown(p) + ": " + std::to_string(n) + " lines, expected " +
                            (p.contains("count") ? std::to_string(p["count"].get<size_t>()) : "at least 1"));
    }
    const json sequence = expect.value("sequence", json::array());
    size_t at = 0;
    for (size_t i = 0; i < sequence.size(); ++i) {
        while (at < lines.size() && !matches(sequence[i], lines[at])) ++at;
        if (at == lines.size()) {
            unmet.push_back("sequence entry " + std::to_string(i) + " " + shown(sequence[i]) +
                            (i == 0 ? ": not in the trace" : ": not after entry " + std::to_string(i - 1)));
            // Later entries have no position left to follow, so only the first gap is reported.
            break;
        }
        // Steps past the matched line, so two equal entries need two lines.
        ++at;
    }
    return unmet;
}

}  // namespace orva::host
