/*
 * Turns the JSON reports of level checks and stroke searches into plain text for a terminal. Each
 * function builds and returns a string, keeps no state and prints nothing, so the caller decides
 * where the text goes. Fields read with value() may be absent and get a default, but those read
 * with [] on a const report, such as "strays" or "genericWins", must be present, because that
 * operator does not supply a missing key.
 */
#include "tools/levelcheck/Report.h"

#include <cstdio>
#include <map>

#include "tools/levelcheck/LevelFacts.h"

namespace levelcheck {

namespace {

using Json = nlohmann::json;

std::string Join(const Json& list, const char* separator = ", ") {
    std::string out;
    for (const auto& item : list) {
        if (!out.empty()) out += separator;
        // Strings are taken as they are, since dump() would put quotes round them: ["a", 3]
        // becomes "a, 3".
        out += item.is_string() ? item.get<std::string>() : item.dump();
    }
    return out;
}

std::string Levels(const std::vector<int>& levels) {
    std::string out;
    for (int level : levels) {
        if (!out.empty()) out += ' ';
        out += std::to_string(level);
    }
    return out;
}

}  // namespace

std::string LevelHeader() {
    // Spaced by hand to stand over the fields of LevelLine's format, so a change of width there
    // needs the same change here.
    return "level  check  protect  guide               length  strays lost  generic answers that win   "
           "families\n";
}

std::string LevelLine(const Json& r) {
    char line[512];
    const Json guide = r.value("guide", Json::object());
    std::string guideText = guide.value("outcome", std::string("-"));
    // Only a decided run has a time to show, as in "won 7.25s"; any other outcome stands alone,
    // and "-" means the report has none.
    if (guideText == "won" || guideText == "lost") {
        char t[32];
        std::snprintf(t, sizeof t, " %.2fs", guide.value("seconds", 0.0));
        guideText += t;
    }
    int lost = 0;
    // Each comparison adds 0 or 1, giving the first half of the "3/12" column: strays lost out of
    // strays tried.
    for (const auto& s : r["strays"]) lost += s.value("outcome", "") == "lost";
    const std::string wins = r["genericWins"].empty() ? "-" : Join(r["genericWins"]);
    std::snprintf(line, sizeof line, "%5d  %-5s  %5ds   %-18s  %6.2f  %5d/%-5zu  %-26s %s\n",
                  r.value("level", 0), r.value("ok", false) ? "ok" : "FAIL", r.value("protect", 0),
                  guideText.c_str(), guide.value("length", 0.0), lost, r["strays"].size(), wins.c_str(),
                  Join(r["families"]).c_str());
    std::string out = line;
    for (const auto& p : r["problems"]) out += "         problem: " + p.get<std::string>() + "\n";
    for (const auto& n : r["notes"]) out += "         note: " + n.get<std::string>() + "\n";
    return out;
}

std::string Summary(const std::vector<Json>& reports, double wallSeconds, int workers) {
    std::vector<int> failed, generic, plain, fitted, quick;
    double simulated = 0;
    // One pass sorts the levels into lists that may overlap. A report without "ok" counts as
    // failed, and each report enters `failed` at most once, so the subtraction for the ok count
    // below cannot go under zero.
    for (const Json& r : reports) {
        const int level = r.value("level", 0);
        if (!r.value("ok", false)) failed.push_back(level);
        if (!r["genericWins"].empty()) generic.push_back(level);
        if (r.value("guide", Json::object()).value("quickFingerLoses", false)) quick.push_back(level);
        bool plainWins = false, fittedWins = false;
        for (const auto& answer : r.value("generic", Json::array()))
            if (answer.value("outcome", "") == "won")
                (answer.value("kind", "plain") == "plain" ? plainWins : fittedWins) = true;
        if (plainWins) plain.push_back(level);
        if (fittedWins) fitted.push_back(level);
        simulated += r.value("simulated", 0.0);
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "%zu levels checked in %.1f s on %d worker%s (%.0f s of game time): %zu ok, %zu failed\n",
                  reports.size(), wallSeconds, workers, workers == 1 ? "" : "s", simulated,
                  reports.size() - failed.size(), failed.size());
    std::string out = text;
    if (!failed.empty()) out += "failed: " + Levels(failed) + "\n";
    if (!quick.empty()) {
        // Only the short start of the line goes through the fixed buffer; the list of levels can
        // be long and is appended to the string.
        std::snprintf(text, sizeof text, "the guide loses to a quicker finger (6 u/s) in %zu levels: ", quick.size());
        out += text + Levels(quick) + "\n";
    }
    std::snprintf(text, sizeof text, "a generic answer wins %zu of %zu levels", generic.size(),
                  reports.size());
    out += text;
    out += generic.empty() ? "\n" : ": " + Levels(generic) + "\n";
    if (!generic.empty()) {
        std::snprintf(text, sizeof text, "  a plain one wins %zu", plain.size());
        out += text + (plain.empty() ? std::string() : ": " + Levels(plain)) + "\n";
        std::snprintf(text, sizeof text, "  a fitted or resting one wins %zu", fitted.size());
        out += text + (fitted.empty() ? std::string() : ": " + Levels(fitted)) + "\n";
    }
    return out;
}

std::string ClassTable(const std::vector<Json>& reports) {
    std::map<std::string, std::vector<int>> uses;
    for (const Json& r : reports)
        for (const auto& c : r["classes"]) uses[c.get<std::string>()].push_back(r.value("level", 0));
    std::string out = "class                 family          levels\n";
    char line[96];
    // Walks the known classes, not the map, so that a class no level uses still gets its
    // "(unused)" line.
    for (const ClassFamily& c : LevelFacts::KnownClasses()) {
        const auto it = uses.find(c.className);
        const std::vector<int> levels = it == uses.end() ? std::vector<int>{} : it->second;
        std::snprintf(line, sizeof line, "%-21s %-15s %3zu: ", c.className, c.family, levels.size());
        out += line + (levels.empty() ? std::string("(unused)") : Levels(levels)) + "\n";
    }
    return out;
}

std::string SearchText(const Json& r) {
    std::string out;
    char line[160];
    // Returns before "winners" and "errors" are read, so a report with an error needs neither.
    if (r.contains("error"))
        return "level " + std::to_string(r.value("level", 0)) + ": " + r["error"].get<std::string>() + "\n";
    std::snprintf(line, sizeof line, "level %d: %zu of %d candidate strokes win (shortest first)\n",
                  r.value("level", 0), r["winners"].size(), r.value("tried", 0));
    out += line;
    // Printed in the order given: nothing here sorts, so the report must already list the shortest
    // first.
    for (const auto& w : r["winners"]) {
        std::string points;
        // Rebuilds the stroke as an argument for --draw, rounded to two decimals: [[1, 2], [3.5,
        // -4]] becomes "1.00,2.00 3.50,-4.00".
        for (const auto& p : w["points"]) {
            char word[40];
            std::snprintf(word, sizeof word, "%s%.2f,%.2f", points.empty() ? "" : " ", p[0].get<double>(),
                          p[1].get<double>());
            points += word;
        }
        std::snprintf(line, sizeof line, "  %6.2f units  won at %5.2fs  %s\n", w.value("length", 0.0),
                      w.value("seconds", 0.0), w["label"].get<std::string>().c_str());
        out += line;
        out += "      --draw \"" + points + "\"\n";
    }
    for (const auto& e : r["errors"]) out += "  logged error: " + e.get<std::string>() + "\n";
    return out;
}

}  // namespace levelcheck
