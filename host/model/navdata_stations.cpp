#include "host/model/navdata_stations.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "fms/navdb.h"
#include "fms/navdb_airport.h"
#include "host/model/model_math.h"
#include "host/model/radio_bcd.h"

namespace orva::host {
namespace {

using namespace model;

constexpr double kMetresPerFoot = 1.0 / kFeetPerMetre;

std::string trimmed(const char* text) {
    std::string s(text);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t first = 0;
    while (first < s.size() && s[first] == ' ') ++first;
    return s.substr(first);
}

// The first and second words of a name ("ZZAA 28R ILS-cat-III": the airport and the runway end).
void two_words(const std::string& name, std::string& first, std::string& second) {
    const size_t a = name.find(' ');
    first = name.substr(0, a);
    if (a == std::string::npos) return;
    const size_t b = name.find_first_not_of(' ', a);
    if (b == std::string::npos) return;
    second = name.substr(b, name.find(' ', b) - b);
}

// The point `metres` from a position along a true heading (flat earth, as the model's distances).
void moved(double lat, double lon, double heading_true, double metres, double& out_lat, double& out_lon) {
    const double h = heading_true * kDeg;
    out_lat = lat + metres * det::cos(h) / kMetresPerLatDegree;
    out_lon = lon + metres * det::sin(h) / (kMetresPerLonDegreeEquator * det::cos(lat * kDeg));
}

// The runway an ILS serves: its end of the airport's lines (whose position is the runway's middle),
// the threshold half the runway's length before the middle; without the airport in the database,
// a 3000 m runway ending at the localizer.
Runway ils_runway(navdb::Database& db, const NavaidRecord& ils) {
    Runway r;
    r.present = true;
    r.has_ils = true;
    r.ils_ident = trimmed(ils.ident);
    r.heading_true = wrap360(ils.course_deg);
    std::string airport, end;
    two_words(trimmed(ils.name), airport, end);
    RunwayEndRecord ends[kAirportRecordCapacity];
    const int n = navdb::airport_runways(db, airport.c_str(), ends, kAirportRecordCapacity);
    for (int i = 0; i < n; ++i) {
        if (end != ends[i].runway_ident) continue;
        r.ident = end;
        r.length_m = ends[i].length_ft * kMetresPerFoot;
        r.elevation_ft = ends[i].elevation_ft;
        moved(ends[i].latitude, ends[i].longitude, ends[i].heading_deg, -r.length_m / 2.0, r.lat_deg, r.lon_deg);
        return r;
    }
    r.ident = end;
    moved(ils.latitude, ils.longitude, r.heading_true, -r.length_m, r.lat_deg, r.lon_deg);
    return r;
}

}  // namespace

void adf_bcd(double khz, uint32_t& bcd, uint32_t& bcd_ext) {
    const long tenths = std::lround(khz * 10.0);
    bcd = radio::bcd4(static_cast<int>((tenths / 10) % 1000)) & 0x0FFF;
    bcd_ext = (static_cast<uint32_t>((tenths / 10000) % 10) << 8) | static_cast<uint32_t>(tenths % 10);
}

std::vector<Navaid> database_stations(const std::string& navdata_folder) {
    std::vector<Navaid> out;
    auto db = std::make_unique<navdb::Database>();
    navdb::open_folder(*db, navdata_folder.c_str());  // a database without fixes still has stations
    if (!navdb::is_open(*db, navdb::FileId::index)) return out;
    auto lines = std::make_unique<navdb::LineReader>();
    navdb::start_lines(*lines, db->index.handle, db->index.size, db->index.first_line);
    navdb::Line line;
    navdb::IndexLine item;
    while (navdb::next_line(*lines, line)) {
        NavaidKind kind;
        int64_t record;
        if (line.too_long || !navdb::parse_index_line(line.begin, line.end, item) || !navdb::decode_code(item.code, kind, record) ||
            (kind != NavaidKind::vor && kind != NavaidKind::ndb)) {
            continue;
        }
        NavaidRecord r{};
        if (!navdb::read_record(*db, kind, record, r)) continue;
        Navaid n;
        n.ident = trimmed(r.ident);
        n.lat_deg = item.latitude;
        n.lon_deg = item.longitude;
        const double frequency = std::strtod(r.frequency, nullptr);
        if (r.kind == NavaidKind::ndb) {
            n.ndb = true;
            adf_bcd(frequency, n.bcd, n.bcd_ext);
        } else {
            n.bcd = radio::nav_bcd_from_mhz(frequency);
            if (r.kind == NavaidKind::ils) {
                n.ils = true;
                r.latitude = item.latitude;
                r.longitude = item.longitude;
                n.ils_runway = ils_runway(*db, r);
                n.ils_runway.ils_bcd = n.bcd;
            }
        }
        out.push_back(std::move(n));
    }
    navdb::close(*db);
    return out;
}

}  // namespace orva::host
