// Any bytes as an item code with its record number, as an index line, as a data line and as a
// runway line: decoding never fails, a record number that is not in its file leaves the texts
// cleared, the one-pass reading of an index line agrees with the full one wherever it reads it,
// and the one-pass split of a data line with the tokenizer's.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "fms/navdb_airport.h"
#include "navdb_fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orva;
    navdb_fuzz::prepare();
    static auto db = std::make_unique<navdb::Database>();
    static bool opened = false;
    if (!opened) opened = navdb::open_folder(*db, navdb_fuzz::folder().c_str());
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string code(bytes, size);  // as a C text: up to its first zero byte
    NavaidKind kind = NavaidKind::vor;
    int64_t record = 0;
    if (navdb::decode_code(code.c_str(), kind, record)) {
        NavaidRecord r{};
        const bool read = navdb::read_record(*db, kind, record, r);
        navdb_fuzz::check_record(r);
        if (!read) navdb_fuzz::check(r.ident[0] == 0 && r.name[0] == 0 && r.frequency[0] == 0, "texts kept after a failed read");
        NavaidRecord direct{};
        navdb_fuzz::check(navdb::read_record_uncached(*db, kind, record, direct) == read, "cached and direct reads differ");
        navdb_fuzz::check(std::strcmp(direct.ident, r.ident) == 0 && std::strcmp(direct.name, r.name) == 0, "cached and direct texts differ");
    }
    navdb::IndexLine full{};
    const bool readable = navdb::parse_index_line(bytes, bytes + size, full);
    const navdb::DoubleArithmetic exact;
    navdb::IndexItem plain{}, decoded{};
    if (navdb::plain_index_line(bytes, bytes + size, -INFINITY, INFINITY, plain) == navdb::PlainLine::read) {
        navdb_fuzz::check(readable, "a line read in one pass that the full reading refuses");
        navdb::index_item(full, decoded);
        navdb_fuzz::check(std::memcmp(&plain.longitude, &full.longitude, sizeof(double)) == 0 &&
                              std::memcmp(&plain.latitude, &full.latitude, sizeof(double)) == 0 &&
                              plain.known_kind == decoded.known_kind && (!plain.known_kind || (plain.kind == decoded.kind && plain.record == decoded.record)),
                          "one-pass and full readings give other values");
    }
    // The one-pass split of a data line is the tokenizer's split of its text.
    for (int capacity : {1, 3, 10}) {
        navdb::Field quick[10], plain[10];
        const int n = navdb::split_record(bytes, size, quick, capacity);
        navdb_fuzz::check(n == navdb::split_fields(bytes, navdb::text_length(bytes, size), plain, capacity), "split field counts differ");
        for (int i = 0; i < n; ++i) {
            navdb_fuzz::check(quick[i].text == plain[i].text && quick[i].length == plain[i].length, "split fields differ");
        }
    }
    for (NavaidKind k : {NavaidKind::vor, NavaidKind::ndb, NavaidKind::apt, NavaidKind::intersection}) {
        NavaidRecord r{};
        navdb::parse_record(k, bytes, size, r);
        navdb_fuzz::check_record(r);
    }
    RunwayEndRecord a{}, b{};
    if (navdb::parse_runway_line(bytes, size, a, b)) {
        navdb_fuzz::check(a.heading_deg >= 0 && a.heading_deg < 360 && b.heading_deg >= 0 && b.heading_deg < 360, "heading");
        navdb_fuzz::check(a.latitude == b.latitude && a.longitude == b.longitude, "ends of one line apart");
    }
    return 0;
}
