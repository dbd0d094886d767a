// The inkward command line, one argument a line.
#include "app/CommandLine.h"
#include "fuzz/Fuzz.h"

// Splits the input at line breaks into arguments and parses them. A refusal must carry a message,
// and an accepted line must keep its numbers in range.
INKWARD_FUZZ_TARGET(command_line,
                    ::fuzz::Seeds{"--headless\n--level\n5\n--draw\n-1,2 1,2\n--seconds\n4",
                                  "--autoplay\n1-40\n--headless\n--data-dir\n/tmp/x",
                                  "--level-file\nlevel.json\n--script\ns.json\n--services\ns.json",
                                  "--scene\nSandbox\n--screenshot\nout.png\n--help"}) {
    std::vector<std::string> args;
    std::size_t start = 0;
    // With <= a trailing line break still gives its empty argument: "a\n" becomes "a" and "", and
    // empty input becomes one empty argument. For the last piece end is input.size(), so start
    // steps past it and the loop stops.
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    const auto line = CommandLine::Parse(args, error);
    if (!line) {
        FUZZ_CHECK(!error.empty(), "a refused command line says why");
        return;
    }
    FUZZ_CHECK(line->seconds >= 0 && line->seconds <= CommandLine::MAX_SECONDS, "--seconds out of bounds");
    FUZZ_CHECK(line->level >= 0 && line->level <= 250, "--level out of bounds");
    FUZZ_CHECK(line->autoplayFrom <= line->autoplayTo, "--autoplay range backwards");
}
