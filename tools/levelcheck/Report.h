// How the checker's results read on a terminal: one line per level, its problems and notes under
// it, and a summary.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace levelcheck {

std::string LevelLine(const nlohmann::json& report);
std::string LevelHeader();
// The summary of a check over `reports` that took `wallSeconds` on `workers` processes.
std::string Summary(const std::vector<nlohmann::json>& reports, double wallSeconds, int workers);
// Where every level-object class appears among `reports` (the unused ones too).
std::string ClassTable(const std::vector<nlohmann::json>& reports);
std::string SearchText(const nlohmann::json& report);

}  // namespace levelcheck
