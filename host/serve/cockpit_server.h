// The web side of the live cockpit: the page and its API over HTTP. Every request gets an answer
// of its own at once or after a bounded wait; none of them can hold up the cockpit's frames.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/serve/live_cockpit.h"

namespace orva::host::serve {

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 8018;         // 0: any free port (port() tells which)
    size_t workers = 48;     // connections served at once (a page keeps a few open)
    size_t queued = 16;      // connections waiting for a worker; beyond them the answer is 503
    size_t max_body = 64 * 1024;
    std::chrono::milliseconds wait{1000};  // the longest a request waits for a frame or a picture
};

class CockpitServer {
  public:
    CockpitServer(LiveCockpit& cockpit, ServerOptions options);
    ~CockpitServer();
    CockpitServer(const CockpitServer&) = delete;
    CockpitServer& operator=(const CockpitServer&) = delete;

    bool bind(std::string* error);
    int port() const;
    void run();   // serves until stop()
    void stop();
    uint64_t turned_away() const;  // connections answered 503 for want of a worker

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The page's files, built into the program from host/serve/page.
struct PageFile {
    const char* path;  // "/index.html"
    const char* content_type;
    const unsigned char* data;
    size_t size;
};
extern const PageFile kPageFiles[];
extern const size_t kPageFileCount;

}  // namespace orva::host::serve
