// A scratch NavData folder for the database fuzz targets: a small valid database whose files a
// target replaces with its input, removed at exit.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fms/navdb.h"

namespace navdb_fuzz {

inline std::string& folder() {
    static std::string path;
    return path;
}

inline void write(const char* name, const void* data, size_t size) {
    const std::string p = folder() + "/" + name;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline void write_text(const char* name, const char* text) { write(name, text, std::strlen(text)); }

// The valid files: two airports, a VOR, an ILS, an NDB and a fix around 47 N 8 E, and one across
// the antimeridian.
inline void restore(const char* name) {
    if (std::strcmp(name, "idx.dat") == 0) {
        write_text(name,
                   "index\r\n-179.990000 -16.800000 INT1\r\n  8.500000  47.000000 VOR0\r\n  8.530000  47.450000 INT0\r\n"
                   "  8.540000  47.450000 APT0\r\n  8.550000  47.450000 APT1\r\n  8.560000  47.452000 VOR1\r\n"
                   "  8.600000  47.100000 NDB0\r\n  8.610000  47.300000 APT2\r\n179.990000 -16.800000 APT3\r\n");
    } else if (std::strcmp(name, "apt.dat") == 0) {
        write_text(name,
                   "airports\r\n"
                   "ZZAA; Zeta Alpha   ; 10L/28R; 100/280;  N47\xB0" "27'00.00';  E008\xB0" "33'00.00'; 1400; 11500; 150;  118.725\r\n"
                   "ZZAA; Zeta Alpha   ; 16/34  ; 160/340;  N47\xB0" "27'30.00';  E008\xB0" "32'00.00'; 1400;  8000; 150;  118.725\r\n"
                   "ZZBB; Zeta Bravo   ; 09/27  ; 90/270 ;  N47\xB0" "18'00.00';  E008\xB0" "36'36.00'; 1300;  5000; 150;  000.00 \r\n"
                   "ZZFJ; Dateline     ; 09/27  ; 90/270 ;  S16\xB0" "48'00.00';  E179\xB0" "59'24.00';   10;  3000; 100;  000.00 \r\n");
    } else if (std::strcmp(name, "vor.dat") == 0) {
        write_text(name, "vor\r\nALB  ; ALPHA VOR-DME       ; VOR-DME; 112.60; 000\r\nIZAA ; ZZAA 28R ILS         ; ILS-GS ; 109.50; 280\r\n");
    } else if (std::strcmp(name, "ndb.dat") == 0) {
        write_text(name, "ndb\r\nAB   ; ALPHA BRAVO NDB     ; 396 \r\n");
    } else {
        write_text(name, "int\r\nALFIX; ALFIX\r\nDATEW; DATEW\r\n");
    }
}

inline void remove_all() {
    for (const char* n : {"idx.dat", "apt.dat", "vor.dat", "ndb.dat", "int.dat"}) std::remove((folder() + "/" + n).c_str());
    rmdir(folder().c_str());
}

inline void prepare() {
    if (!folder().empty()) return;
    // In memory where the machine has it: a file truncated and written again is flushed to the
    // disk at its close, and every input would wait for it.
    char in_memory[] = "/dev/shm/orva-fuzz-navdb-XXXXXX";
    char on_disk[] = "/tmp/orva-fuzz-navdb-XXXXXX";
    const char* made = mkdtemp(in_memory);
    if (made == nullptr) made = mkdtemp(on_disk);
    if (made == nullptr) std::abort();
    folder() = made;
    for (const char* n : {"idx.dat", "apt.dat", "vor.dat", "ndb.dat", "int.dat"}) restore(n);
    std::atexit(remove_all);
}

inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "navdb fuzz: %s\n", what);
        std::abort();
    }
}

// Every text of a record terminated inside its field.
inline void check_record(const orva::NavaidRecord& r) {
    check(std::memchr(r.ident, 0, sizeof r.ident) != nullptr, "ident unterminated");
    check(std::memchr(r.name, 0, sizeof r.name) != nullptr, "name unterminated");
    check(std::memchr(r.frequency, 0, sizeof r.frequency) != nullptr, "frequency unterminated");
}

}  // namespace navdb_fuzz
