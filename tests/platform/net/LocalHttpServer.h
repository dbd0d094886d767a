// Loopback HTTP server for the net tests: cpp-httplib on 127.0.0.1 and an ephemeral port, served
// from a thread of its own. Register routes on server() before Start().
#pragma once

// The distribution's libcpp-httplib is compiled with these, and the request type changes layout
// with the first, so the server must be declared the same way.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

class LocalHttpServer {
public:
    // One request per connection: an idle kept-alive connection would hold stop() for seconds.
    LocalHttpServer() { _server.set_keep_alive_max_count(1); }
    ~LocalHttpServer() {
        if (!_thread.joinable()) return;
        _server.stop();
        _thread.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return _server; }

    void Start() {
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) throw std::runtime_error("could not bind the loopback test server");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so it must be running before any test ends.
        for (int i = 0; i < 1000 && !_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!_server.is_running()) throw std::runtime_error("loopback test server did not start");
    }

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};
