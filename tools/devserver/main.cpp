// inkward-devserver: the local development server on 127.0.0.1. Reports of shown and pressed house
// ads are printed to stdout, one JSON line each; everything else goes to stderr.
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/devserver/DevServer.h"

namespace {
// Starts the server in a fixed order: parse options, load content, register routes, install signal
// handlers, bind, then listen until stopped. Bad options or content end the program with code 2
// before a port is touched, and a failed bind ends it with 1. A signal handler receives nothing
// but the signal number, so the server is reached through this pointer.
httplib::Server* g_server = nullptr;

void Stop(int) {
    if (g_server) g_server->stop();
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = devserver::ParseArguments(args, error);
    if (!options) {
        std::fprintf(stderr, "inkward-devserver: %s\n%s", error.c_str(), devserver::Usage());
        return 2;
    }
    // Requested help goes to stdout with code 0; the usage text after an error goes to stderr.
    if (options->help) {
        std::fputs(devserver::Usage(), stdout);
        return 0;
    }
    const auto content = devserver::LoadContent(*options, error);
    if (!content) {
        std::fprintf(stderr, "inkward-devserver: %s\n", error.c_str());
        return 2;
    }
    httplib::Server server;
    devserver::AddRoutes(server, *content, [](const std::string& body) {
        // The body is already JSON text, so it is inserted without quotes. The flush lets a
        // program reading through a pipe see the report at once.
        std::printf("{\"event\":\"ad_report\",\"body\":%s}\n", body.c_str());
        std::fflush(stdout);
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
    // Set before the handlers are installed, so a signal that reaches Stop finds the server.
    g_server = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    // Binding apart from listening lets a port in use be reported before the "serving on" line is
    // printed.
    if (!server.bind_to_port("127.0.0.1", options->port)) {
        std::fprintf(stderr, "inkward-devserver: cannot listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    std::fprintf(stderr, "inkward-devserver: serving on http://127.0.0.1:%d (runtime data at %s)\n",
                 options->port, devserver::RUNTIME_DATA_PATH);
    // Blocks until Stop is called from a signal.
    server.listen_after_bind();
    return 0;
}
