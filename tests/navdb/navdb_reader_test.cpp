// The database reader on small hand-written folders: opening and measuring, records, the nearby
// search and its edges, airport runways and their ILS.
#include <cmath>

#include "fms/navdb_airport.h"
#include "navdb_fixture.h"

namespace {

using namespace navdb_test;

// A small world: one airport with four runway lines, a VOR, an ILS, an NDB and a fix.
Files small_world() {
    // The position of a line in its list is its record number in the index codes, counted from 0
    // without the header: APT4 is ZZBB and VOR1 is IZAA. Tests that change a list must keep the
    // index in step with it.
    Files f;
    // The literals are split after \xB0 because a hex escape takes in all hex digits that follow;
    // unsplit, the 27 of the minutes would become part of the character.
    f.apt = {apt_line("ZZAA", "Zeta Alpha Intl", "10L/28R", "100/280", "N47\xB0" "27'00.00'", "E008\xB0" "33'00.00'", 1400, 11500, "118.725"),
             apt_line("ZZAA", "Zeta Alpha Intl", "10R/28L", "100/280", "N47\xB0" "26'00.00'", "E008\xB0" "33'00.00'", 1400, 10500, "118.725"),
             apt_line("ZZAA", "Zeta Alpha Intl", "16/34", "160/340", "N47\xB0" "27'30.00'", "E008\xB0" "32'00.00'", 1400, 8000, "118.725"),
             apt_line("ZZAA", "Zeta Alpha Intl", "14/32", "140/320", "N47\xB0" "28'00.00'", "E008\xB0" "34'00.00'", 1400, 6000, "118.725"),
             apt_line("ZZBB", "Zeta Bravo", "09/27", "360/180", "S33\xB0" "56'47.00'", "W070\xB0" "10'00.00'", 200, 5000, "000.00")};
    // Both names fit the 20 character column, so the two lines have the same length. That is what
    // lets a record be found by its number times the line length.
    f.vor = {vor_line("ALB", "ALPHA VOR-DME", "VOR-DME", "112.60", 0), vor_line("IZAA", "ZZAA 28R ILS-CAT-III", "ILS-GS", "109.50", 280)};
    f.ndb = {"AB   ; ALPHA BRAVO NDB       ; 396 "};
    f.fix = {"ALFIX; ALFIX"};
    // The lines go up in longitude from -70.16 to 8.60, as a sorted index needs. ZZAA appears four
    // times, once for each runway line, and its westernmost line is APT2, not APT0.
    f.idx = {index_line(-70.16, -33.95, "APT4"), index_line(8.50, 47.00, "VOR0"), index_line(8.53, 47.45, "INT0"),
             index_line(8.533333, 47.458333, "APT2"), index_line(8.55, 47.45, "APT0"), index_line(8.55, 47.433333, "APT1"),
             index_line(8.566667, 47.466667, "APT3"), index_line(8.57, 47.452, "VOR1"), index_line(8.60, 47.10, "NDB0")};
    return f;
}

TEST(NavdbOpen, MeasuresFilesAndRefusesAFileWithoutDataLines) {
    TempFolder t;
    Files f = small_world();
    write_database(t.path(), f);
    {
        // The inner block closes the database before the files are rewritten below.
        Opened o(t.path());
        EXPECT_TRUE(o.complete);
        // A line counts with its end: 50 characters of text and 2 for "\r\n" give 52.
        EXPECT_EQ(o.db->vor.line_length, static_cast<int64_t>(f.vor[0].size() + 2));
        EXPECT_EQ(o.db->apt.line_length, static_cast<int64_t>(f.apt[0].size() + 2));
        EXPECT_TRUE(o.db->index.sorted);
        EXPECT_EQ(o.db->index.readable_lines, 9);
    }
    write_lines(t.path() / "ndb.dat", {"ndb header only"});
    {
        Opened o(t.path());
        EXPECT_FALSE(o.complete) << "a data file with only its header makes the database unavailable";
        EXPECT_TRUE(navdb::is_open(*o.db, navdb::FileId::apt)) << "the other files stay open for the airport pages";
    }
    // ndb.dat still has only its header here, so complete would be false in any case; the check
    // that says something about the missing file is the one on FileId::fix.
    std::filesystem::remove(t.path() / "int.dat");
    Opened o(t.path());
    EXPECT_FALSE(o.complete);
    EXPECT_FALSE(navdb::is_open(*o.db, navdb::FileId::fix));

    // A folder path too long for the path buffer opens nothing (and overruns nothing).
    auto db = std::make_unique<navdb::Database>();
    EXPECT_FALSE(navdb::open(*db, std::string(600, 'x').c_str()));
    EXPECT_FALSE(navdb::is_open(*db, navdb::FileId::index));
}

TEST(NavdbOpen, HeaderOnlyIndexFindsNothing) {
    TempFolder t;
    Files f = small_world();
    // Only the index loses its lines. The other four files keep their records, so an empty result
    // comes from the index alone.
    f.idx.clear();
    write_database(t.path(), f);
    Opened o(t.path());
    std::vector<NavaidRecord> out;
    EXPECT_EQ(search(*o.db, navdb::area_around(47.45, 8.55, 320), out), 0);
}

// Offsets are exact whatever the line ends: "\n" files read like "\r\n" ones, and a header longer
// than any data line is skipped whole.
TEST(NavdbRecords, SameRecordsWithEitherLineEndAndAnyHeaderLength) {
    std::vector<std::vector<std::string>> results;
    for (const std::string eol : {"\r\n", "\n"}) {
        // Gives four variants in the order "\r\n" short, "\r\n" long, "\n" short, "\n" long
        // header. The first is the one the others are compared with.
        for (bool long_header : {false, true}) {
            TempFolder t;
            Files f = small_world();
            write_database(t.path(), f, eol);
            if (long_header) {
                // write_lines adds no header of its own, so the 400 characters are put in front as
                // the first line. Offsets worked out as if the header were as long as a 50
                // character data line would land inside it.
                f.vor.insert(f.vor.begin(), std::string(400, 'H'));
                write_lines(t.path() / "vor.dat", f.vor, eol);
            }
            Opened o(t.path());
            ASSERT_TRUE(o.complete);
            std::vector<NavaidRecord> out;
            search(*o.db, navdb::area_around(47.45, 8.55, 320), out);
            std::vector<std::string> described;
            for (const NavaidRecord& r : out) described.push_back(describe(r));
            results.push_back(described);
        }
    }
    // Of the nine index lines APT4 is far away and the four of ZZAA count once, which leaves VOR0,
    // INT0, ZZAA, VOR1 and NDB0.
    ASSERT_EQ(results[0].size(), 5u);
    for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "variant " << i;
}

TEST(NavdbRecords, FieldsOfEachKind) {
    TempFolder t;
    write_database(t.path(), small_world());
    Opened o(t.path());
    NavaidRecord r{};
    // The kind asked for only chooses the file. The kind in the result comes from the type field
    // of the line, so an ILS is read with NavaidKind::vor.
    ASSERT_TRUE(navdb::read_record(*o.db, NavaidKind::vor, 1, r));
    EXPECT_EQ(r.kind, NavaidKind::ils) << "type \" ILS...\" makes the VOR line an ILS";
    // Idents keep the blanks that pad them to their column, so code that compares them has to trim
    // first.
    EXPECT_STREQ(r.ident, "IZAA ");
    EXPECT_EQ(trimmed(r.name), "ZZAA 28R ILS-CAT-III");
    EXPECT_EQ(r.name[0], ' ') << "the name keeps its leading blank";
    EXPECT_STREQ(r.frequency, "109.50");
    EXPECT_EQ(r.course_deg, 280);
    ASSERT_TRUE(navdb::read_record(*o.db, NavaidKind::vor, 0, r));
    EXPECT_EQ(r.kind, NavaidKind::vor);
    EXPECT_EQ(r.course_deg, 0);
    ASSERT_TRUE(navdb::read_record(*o.db, NavaidKind::ndb, 0, r));
    EXPECT_STREQ(r.frequency, "396 ");
    ASSERT_TRUE(navdb::read_record(*o.db, NavaidKind::apt, 0, r));
    EXPECT_STREQ(r.frequency, "118.72") << "the ATIS field cut to six characters";
    ASSERT_TRUE(navdb::read_record(*o.db, NavaidKind::apt, 4, r));
    EXPECT_STREQ(r.frequency, "") << "000.00 is no ATIS";
    ASSERT_TRUE(navdb::read_record(*o.db, NavaidKind::intersection, 0, r));
    EXPECT_STREQ(r.ident, "ALFIX");
    EXPECT_STREQ(r.frequency, "");
}

TEST(NavdbRecords, UnreadableRecordNumbersClearTheTexts) {
    TempFolder t;
    write_database(t.path(), small_world());
    Opened o(t.path());
    // known depends on the three capital letters only. With a known kind, a missing, negative or
    // overlong number gives record -1, while characters after the digits are ignored, so APT12x is
    // 12. Whether the record exists is not checked here: VOR999 decodes to 999 and fails later in
    // read_record.
    struct Case {
        const char* code;
        bool known;
        int64_t record;
    } cases[] = {{"APT2", true, 2},        {"APT", true, -1},         {"APT-1", true, -1},    {"APT+3", true, 3},
                 {"APT12x", true, 12},     {"VOR999", true, 999},     {"NDB0", true, 0},      {"INT0007", true, 7},
                 {"APT99999999999999999", true, -1}, {"XYZ1", false, 0}, {"AP", false, 0}, {"apt1", false, 0}};
    for (const Case& c : cases) {
        NavaidKind kind = NavaidKind::vor;
        int64_t record = 0;
        EXPECT_EQ(navdb::decode_code(c.code, kind, record), c.known) << c.code;
        if (c.known) {
            EXPECT_EQ(record, c.record) << c.code;
        }
    }
    // The file has records 0 to 4, so 5 is the first one past the end. INT64_MAX / 2 times the
    // line length no longer fits in an int64_t, so such a number has to be refused before an
    // offset is made from it.
    for (int64_t record : {int64_t{-1}, int64_t{5}, int64_t{999}, INT64_MAX / 2}) {
        NavaidRecord r{};
        // The old texts show that a failed read clears them; with an empty record the checks below
        // would pass even if nothing were written.
        std::strcpy(r.ident, "OLD");
        std::strcpy(r.name, "OLD");
        std::strcpy(r.frequency, "OLD");
        EXPECT_FALSE(navdb::read_record(*o.db, NavaidKind::apt, record, r)) << record;
        EXPECT_STREQ(r.ident, "");
        EXPECT_STREQ(r.name, "");
        EXPECT_STREQ(r.frequency, "");
    }
}

TEST(NavdbIndex, LinesAreReadWithBoundedFields) {
    // Fields may be parted by blanks or tabs, and words after the code are ignored. A number must
    // be finite and end at a separator, so "nan", "inf" and "8.55x" make the line unreadable. The
    // last two cases mark the limit of a code: 19 characters are read, 20 are not.
    struct Case {
        const char* line;
        bool readable;
        double lon, lat;
        const char* code;
    } cases[] = {
        {"  8.550000  47.450000 APT0     ", true, 8.55, 47.45, "APT0"},
        {"8.55\t47.45\tVOR1", true, 8.55, 47.45, "VOR1"},
        {"+8.5 -47.25 INT3 trailing words", true, 8.5, -47.25, "INT3"},
        {"-179.999999 89.999999 NDB12", true, -179.999999, 89.999999, "NDB12"},
        {"1e1 5 APT1", true, 10.0, 5.0, "APT1"},
        {"8.55 47.45", false, 0, 0, ""},
        {"8.55", false, 0, 0, ""},
        {"", false, 0, 0, ""},
        {"x 47.45 APT1", false, 0, 0, ""},
        {"8.55x 47.45 APT1", false, 0, 0, ""},
        {"nan 47.45 APT1", false, 0, 0, ""},
        {"inf 47.45 APT1", false, 0, 0, ""},
        {"8.55 47.45 APT12345678901234567", false, 0, 0, ""},  // 20 characters: longer than a code
        {"8.55 47.45 APT1234567890123456", true, 8.55, 47.45, "APT1234567890123456"},
    };
    for (const Case& c : cases) {
        navdb::IndexLine item{};
        const char* end = c.line + std::strlen(c.line);
        ASSERT_EQ(navdb::parse_index_line(c.line, end, item), c.readable) << c.line;
        if (!c.readable) continue;
        // The comparison is exact on purpose: the parser has to give the same double as the
        // compiler does for the same digits.
        EXPECT_EQ(item.longitude, c.lon) << c.line;
        EXPECT_EQ(item.latitude, c.lat) << c.line;
        EXPECT_STREQ(item.code, c.code);
        // The one-pass reading agrees where it reads a line at all.
        const navdb::DoubleArithmetic exact;
        // full is the result of the two steps, parse_index_line and then index_item; plain is
        // filled in one pass from the text.
        navdb::IndexItem plain{}, full{};
        navdb::index_item(item, full);
        // The one-pass reader may decline a line, and then there is nothing to compare. The limits
        // -90 and 90 cover every latitude in the table, so none of the lines is out of range.
        if (navdb::plain_index_line(c.line, end, -90.0, 90.0, plain) == navdb::PlainLine::read) {
            EXPECT_EQ(plain.longitude, item.longitude) << c.line;
            EXPECT_EQ(plain.latitude, item.latitude) << c.line;
            EXPECT_EQ(plain.known_kind, full.known_kind) << c.line;
            EXPECT_EQ(plain.record, full.record) << c.line;
        }
    }
}

TEST(NavdbSearch, BoxEdgesAirportsOnceAndUnknownCodes) {
    TempFolder t;
    Files f = small_world();
    write_database(t.path(), f);
    Opened o(t.path());
    std::vector<NavaidRecord> out;
    // Four index lines of ZZAA in the box: one entry, at the first line's position.
    ASSERT_EQ(search(*o.db, navdb::area_around(47.45, 8.55, 40), out), 5);
    int airports = 0;
    for (const NavaidRecord& r : out) {
        if (r.kind != NavaidKind::apt) continue;
        ++airports;
        // The airport stands where its first index line does, which is APT2 at 8.533333. APT0 at
        // 8.55 comes later and is dropped as the same airport.
        EXPECT_DOUBLE_EQ(r.longitude, 8.533333);
        EXPECT_DOUBLE_EQ(r.latitude, 47.458333);
    }
    EXPECT_EQ(airports, 1);
    // VOR0 comes first because it is the westernmost, although it is the farthest from the centre;
    // results are not sorted by distance.
    EXPECT_EQ(out[0].kind, NavaidKind::vor) << "index order";

    // Lines exactly on the four edges are inside.
    EXPECT_EQ(search(*o.db, navdb::area_of_box(47.45, 47.452, 8.53, 8.57, 47.45, 8.55), out), 3);  // INT0, APT0, VOR1
    // VOR0 lies on the south-west corner and NDB0 on the north-east one; the other lines are north
    // of 47.1.
    EXPECT_EQ(search(*o.db, navdb::area_of_box(47.0, 47.1, 8.5, 8.6, 47.05, 8.55), out), 2);     // VOR0 and NDB0 on corners

    // An unknown code inside the box ends the search with what came before; outside it is passed.
    f.idx.insert(f.idx.begin() + 5, index_line(8.55, 47.44, "XYZ7"));
    // This insertion comes second because it shifts the later lines by one; done first, it would
    // put XYZ7 in front of APT0. Both new lines keep the longitudes in order.
    f.idx.insert(f.idx.begin() + 1, index_line(0.0, 0.0, "QQQ1"));
    write_database(t.path(), f);
    // The files are measured when they are opened, so the rewritten folder needs a new database.
    // The search then takes VOR0, INT0 and ZZAA from APT2, passes over APT0 as a duplicate and
    // ends at XYZ7, which gives 3.
    Opened o2(t.path());
    ASSERT_EQ(search(*o2.db, navdb::area_around(47.45, 8.55, 40), out), 3);
    EXPECT_EQ(out[2].kind, NavaidKind::apt);
}

// Empty idents (unreadable airport records) never count as the same airport.
TEST(NavdbSearch, UnreadableAirportsAreNotDuplicatesOfEachOther) {
    TempFolder t;
    Files f = small_world();
    f.idx = {index_line(8.50, 47.40, "APT77"), index_line(8.51, 47.40, "APT78"), index_line(8.52, 47.40, "APT0"),
             index_line(8.53, 47.40, "APT"), index_line(8.54, 47.40, "APT1")};
    write_database(t.path(), f);
    Opened o(t.path());
    std::vector<NavaidRecord> out;
    // APT77 and APT78 lie beyond the file and "APT" has no number, so three entries have an empty
    // ident and all of them stay. APT1 is ZZAA again after APT0 and is dropped: five lines, four
    // entries.
    ASSERT_EQ(search(*o.db, navdb::area_around(47.40, 8.52, 20), out), 4);
    EXPECT_STREQ(out[0].ident, "");
    EXPECT_STREQ(out[1].ident, "");
    EXPECT_EQ(trimmed(out[2].ident), "ZZAA");
    EXPECT_STREQ(out[3].ident, "");
    EXPECT_EQ(out[3].kind, NavaidKind::apt);
    EXPECT_DOUBLE_EQ(out[3].longitude, 8.53) << "an unreadable entry keeps its position and kind";
}

// More items than the table holds: the nearest stay, from both sides of the aircraft.
TEST(NavdbSearch, FullTableKeepsTheNearest) {
    TempFolder t;
    Files f = small_world();
    f.fix.clear();
    f.idx.clear();
    // The fixes stand at longitudes -2.0 to 2.0 in steps of 0.1 on one parallel, so number 20 is
    // at 0.0 and the five nearest to it are numbers 18 to 22.
    for (int i = 0; i < 41; ++i) {
        f.fix.push_back("F" + std::to_string(100 + i) + "; F" + std::to_string(100 + i));
        f.idx.push_back(index_line(-2.0 + 0.1 * i, 50.0, "INT" + std::to_string(i)));
    }
    write_database(t.path(), f);
    Opened o(t.path());
    std::vector<NavaidRecord> out;
    ASSERT_EQ(search(*o.db, navdb::area_around(50.0, 0.0, 320), out, 5), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[static_cast<size_t>(i)].longitude, -0.2 + 0.1 * i, 1e-9) << "in index order";
    expect_same_as_literal(*o.db, navdb::area_around(50.0, 0.0, 320), 5, "cap of 5");
    // Ties in distance: the earlier in the index stays.
    ASSERT_EQ(search(*o.db, navdb::area_around(50.0, 0.05, 320), out, 1), 1);
    // The centre 0.05 lies midway between the fixes at 0.0 and 0.1. With room for one, the fix at
    // 0.0 stays because its line comes first.
    EXPECT_NEAR(out[0].longitude, 0.0, 1e-9);
}

TEST(NavdbSearch, BoxAcrossTheAntimeridianAndAtThePole) {
    TempFolder t;
    Files f = small_world();
    f.fix = {"EAST ; EAST", "WEST ; WEST", "POLE1; POLE1", "POLE2; POLE2", "NEAR ; NEAR"};
    // The index is sorted by longitude while the fixes are numbered as in f.fix, so WEST is INT1
    // on the first line and EAST is INT0 on the last. A box across the antimeridian therefore
    // needs both ends of the index.
    f.idx = {index_line(-179.95, -16.8, "INT1"), index_line(-100.0, 89.6, "INT2"), index_line(0.0, 0.0, "INT4"),
             index_line(100.0, 89.7, "INT3"), index_line(179.95, -16.8, "INT0")};
    write_database(t.path(), f);
    Opened o(t.path());
    std::vector<NavaidRecord> out;
    ASSERT_EQ(search(*o.db, navdb::area_around(-16.8, 179.9, 20), out), 2) << "the wrapped part is searched too";
    // WEST comes first since the order is that of the index, even though the box is centred on the
    // eastern side.
    EXPECT_EQ(trimmed(out[0].ident), "WEST");
    EXPECT_EQ(trimmed(out[1].ident), "EAST");
    ASSERT_EQ(search(*o.db, navdb::area_around(-16.8, -179.9, 20), out), 2);
    // 40 NM is about 0.67 degrees, so the box reaches over the pole from 89.5. The two fixes at
    // longitudes -100 and 100 are both found, though the centre is at 0.
    ASSERT_EQ(search(*o.db, navdb::area_around(89.5, 0.0, 40), out), 2) << "near the pole every longitude is near";
    // A latitude that is not a number gives an empty result.
    EXPECT_EQ(search(*o.db, navdb::area_around(std::nan(""), 0.0, 40), out), 0);
}

TEST(NavdbSearch, BoxWidthUsesTheCosineOfTheLatitudeInRadians) {
    struct Case {
        double lat, range, half_width;
    } cases[] = {{0.0, 60.0, 0.999905}, {35.55, 320.0, 6.554537}, {48.7, 320.0, 8.080020}, {60.0, 10.0, 0.333302}};
    for (const Case& c : cases) {
        const navdb::SearchArea a = navdb::area_around(c.lat, 10.0, c.range);
        EXPECT_NEAR((a.east - a.west) / 2.0, c.half_width, 1e-4) << c.lat;
        // The height depends on the range alone, so it is the same at each latitude.
        EXPECT_NEAR((a.north - a.south) / 2.0, c.range * 1852.0 / 6367311.808 * 180.0 / 3.141592653589793, 1e-12);
    }
    // 320 NM is about 5.3 degrees, so from latitude 89 the box would pass the pole. It is cut at
    // 90 and opened to all longitudes; the southern case is its mirror image.
    const navdb::SearchArea high = navdb::area_around(89.0, 10.0, 320);
    EXPECT_EQ(high.north, 90.0);
    EXPECT_EQ(high.west, -180.0);
    EXPECT_EQ(high.east, 180.0);
    const navdb::SearchArea south = navdb::area_around(-89.0, 10.0, 320);
    EXPECT_EQ(south.south, -90.0);
}

// Index lines of one length and layout are read by column, any other index line by line; both
// give the literal scan's entries. Each case changes the small world's index a little.
TEST(NavdbSearch, IndexOfAnyLayoutGivesTheLiteralEntries) {
    struct Case {
        const char* what;
        std::vector<std::string> (*index)(const std::vector<std::string>&);
        std::string eol;
        bool fixed;
    } cases[] = {
        {"as orva-navdata writes it", [](const std::vector<std::string>& l) { return l; }, "\r\n", true},
        {"with newline ends", [](const std::vector<std::string>& l) { return l; }, "\n", true},
        {"one line a blank longer",
         [](const std::vector<std::string>& l) {
             auto v = l;
             // One blank more makes this line longer than the others, so a line can no longer be
             // found by its number times a common length.
             v[3] += " ";
             return v;
         },
         "\r\n", false},
        {"numbers of other widths",
         [](const std::vector<std::string>& l) {
             auto v = l;
             // The values stay those of the small world; only the widths and the places of the
             // fields change.
             v[2] = "8.53 47.45 INT0";
             v[5] = "  8.550000  47.433333 APT1   ";
             return v;
         },
         "\r\n", false},
        {"a tab between the fields",
         [](const std::vector<std::string>& l) {
             auto v = l;
             // The longitude fills columns 0 to 10, so character 11 is the blank before the
             // latitude. The line keeps its length and only the separator differs.
             v[4][11] = '\t';
             return v;
         },
         "\r\n", false},
        {"a plus sign and a long record number",
         [](const std::vector<std::string>& l) {
             auto v = l;
             // "VOR+0" is still record 0 and the zeros in front still give record 1. The second
             // code is 11 characters long, two more than its column, so that line grows as well.
             v[1] = index_line(8.50, 47.00, "VOR+0");
             v[7] = index_line(8.57, 47.452, "VOR00000001");
             return v;
         },
         "\r\n", false},
        {"an unreadable line", [](const std::vector<std::string>& l) {
             auto v = l;
             // The latitude is no number, so the line has to be passed over. Longitude 8.54 fits
             // between its neighbours and keeps the order.
             v.insert(v.begin() + 4, "   8.540000 north    INT0     ");
             return v;
         },
         "\r\n", false},
    };
    const Files base = small_world();
    for (const Case& c : cases) {
        TempFolder t;
        Files f = base;
        f.idx = c.index(base.idx);
        write_database(t.path(), f, c.eol);
        Opened o(t.path());
        ASSERT_TRUE(o.complete) << c.what;
        // Makes sure that the case really takes the intended way of reading; otherwise both ways
        // could give the same entries with one of them never tried.
        EXPECT_EQ(o.db->index.layout.fixed, c.fixed) << c.what;
        // Each box is latitude, longitude and range. They cover the whole group, VOR0 alone, a
        // centre off to the side and the single airport in the south-west; capacities 3 and 1 then
        // make the larger ones choose.
        const double boxes[][3] = {{47.45, 8.55, 40}, {47.0, 8.5, 1}, {47.3, 8.6, 20}, {-33.9, -70.1, 10}};
        for (const auto& box : boxes) {
            for (int capacity : {5000, 3, 1}) {
                expect_same_as_literal(*o.db, navdb::area_around(box[0], box[1], box[2]), capacity, c.what);
            }
        }
    }
}

// An index out of longitude order is still searched as written: from its first line up to a line
// east of the box.
TEST(NavdbSearch, UnsortedIndexStopsAtTheFirstLineEastOfTheBox) {
    TempFolder t;
    Files f = small_world();
    // The box ends near longitude 9.04, so the search takes VOR0 and stops at INT0 on 9.50. APT0
    // lies inside the box but comes after that line, which is why only one entry is expected.
    f.idx = {index_line(8.50, 47.00, "VOR0"), index_line(9.50, 47.45, "INT0"), index_line(8.55, 47.45, "APT0")};
    write_database(t.path(), f);
    Opened o(t.path());
    EXPECT_FALSE(o.db->index.sorted);
    std::vector<NavaidRecord> out;
    EXPECT_EQ(search(*o.db, navdb::area_around(47.2, 8.55, 20), out), 1);
    expect_same_as_literal(*o.db, navdb::area_around(47.2, 8.55, 20), 5000, "unsorted");
    // Also when that line lies far outside the box by latitude (found by the index fuzz target).
    f.idx = {index_line(8.50, 47.00, "VOR0"), index_line(9.50, -60.0, "INT0"), index_line(8.55, 47.45, "APT0")};
    write_database(t.path(), f);
    Opened o2(t.path());
    // A search that skipped lines by latitude before looking at the longitude would pass the line
    // at -60 and go on to APT0, giving 2.
    EXPECT_EQ(search(*o2.db, navdb::area_around(47.2, 8.55, 20), out), 1);
    expect_same_as_literal(*o2.db, navdb::area_around(47.2, 8.55, 20), 5000, "unsorted, far south");
}

TEST(NavdbAirport, RunwaysOfOneAirportExactlyByIdent) {
    TempFolder t;
    Files f = small_world();
    // A prefix twin after ZZAA, and ZZAA's lines followed by another airport.
    f.apt.push_back(apt_line("ZZAAX", "Twin", "01/19", "10/190", "N47\xB0" "00'00.00'", "E008\xB0" "00'00.00'", 1, 2, "000.00"));
    write_database(t.path(), f);
    Opened o(t.path());
    RunwayEndRecord rw[30];
    // Blanks around the ident are ignored. Four runway lines with two ends each give 8, in the
    // order of the file and of the names on each line.
    ASSERT_EQ(navdb::airport_runways(*o.db, " ZZAA ", rw, 30), 8);
    const char* ends[] = {"10L", "28R", "10R", "28L", "16", "34", "14", "32"};
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(rw[i].runway_ident, ends[i]) << i;
    EXPECT_EQ(rw[0].heading_deg, 100);
    EXPECT_EQ(rw[1].heading_deg, 280);
    EXPECT_STREQ(rw[0].airport_ident, "ZZAA");
    EXPECT_STREQ(rw[0].airport_name, "Zeta") << "the first word of the name";
    // The runway record holds the whole field, while read_record cuts the same one to "118.72".
    EXPECT_STREQ(rw[0].atis_frequency, "118.725");
    EXPECT_EQ(rw[0].elevation_ft, 1400);
    EXPECT_EQ(rw[0].length_ft, 11500);
    EXPECT_EQ(rw[0].ils_index, -1);
    // 27 minutes are 27 / 60 = 0.45 degrees.
    EXPECT_DOUBLE_EQ(rw[0].latitude, 47.45);
    EXPECT_DOUBLE_EQ(rw[1].longitude, 8.55);
    EXPECT_EQ(navdb::airport_runways(*o.db, "ZZA", rw, 30), 0) << "a prefix is not the airport";
    EXPECT_EQ(navdb::airport_runways(*o.db, "ZZAAX", rw, 30), 2);
    EXPECT_EQ(navdb::airport_runways(*o.db, "", rw, 30), 0);
    ASSERT_EQ(navdb::airport_runways(*o.db, "ZZBB", rw, 30), 2);
    // Degrees, minutes and seconds are added up first and the sign for S or W is applied to the
    // sum; here that is about -33.9464.
    EXPECT_NEAR(rw[0].latitude, -(33 + 56 / 60.0 + 47 / 3600.0), 1e-12);
    EXPECT_NEAR(rw[0].longitude, -(70 + 10 / 60.0), 1e-12);
    // The headings 360/180 do not match the names 09/27 on purpose, so this also shows that they
    // come from their own field.
    EXPECT_EQ(rw[0].heading_deg, 0) << "360 is 0";
    EXPECT_EQ(rw[1].heading_deg, 180);
    // Room for 5 ends holds two lines; the third would need 6, so it is left out whole and no
    // runway appears with one end only.
    EXPECT_EQ(navdb::airport_runways(*o.db, "ZZAA", rw, 5), 4) << "whole lines only, within the capacity";
}

TEST(NavdbAirport, RunwayLineFields) {
    // Headings are brought into 0 to 359, so -90 becomes 270 and 450 becomes 90. A line with a
    // single name is still readable and leaves the second end empty with heading 0. The refused
    // lines lack the degree sign, the minutes mark, the digits of the longitude or whole fields.
    struct Case {
        std::string line;
        bool readable;
        const char* a;
        const char* b;
        int ha, hb;
    } cases[] = {
        {apt_line("ZZCC", "C", " 09L / 27R ", "-90/450", "N10\xB0" "00'00.00'", "E010\xB0" "00'00.00'", 1, 2, "000.00"), true, "09L", "27R", 270, 90},
        {apt_line("ZZCC", "C", "09", "90", "N10\xB0" "00'00.00'", "E010\xB0" "00'00.00'", 1, 2, "000.00"), true, "09", "", 90, 0},
        {apt_line("ZZCC", "C", "09/27", "90/270", "N10 00'00.00'", "E010\xB0" "00'00.00'", 1, 2, "000.00"), false, "", "", 0, 0},
        {apt_line("ZZCC", "C", "09/27", "90/270", "N10\xB0" "00.00", "E010\xB0" "00'00.00'", 1, 2, "000.00"), false, "", "", 0, 0},
        {apt_line("ZZCC", "C", "09/27", "90/270", "N10\xB0" "00'00.00'", "E", 1, 2, "000.00"), false, "", "", 0, 0},
        {"ZZCC; C; 09/27; 90/270", false, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        RunwayEndRecord a{}, b{};
        // The line is passed with its length, so the parser has to stay within that size. The
        // fields are compared only for lines that were accepted.
        ASSERT_EQ(navdb::parse_runway_line(c.line.data(), c.line.size(), a, b), c.readable) << c.line;
        if (!c.readable) continue;
        EXPECT_STREQ(a.runway_ident, c.a);
        EXPECT_STREQ(b.runway_ident, c.b);
        EXPECT_EQ(a.heading_deg, c.ha);
        EXPECT_EQ(b.heading_deg, c.hb);
    }
}

}  // namespace
