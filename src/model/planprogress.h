#pragma once

#include <optional>

// The user's progress in the plans, kept in Global's sparse lists by plan index: any entry,
// at any level, may be absent. Absent membership and completion read as false, an absent
// day as day 0; entries are created only where a rule needs them, and never removed.
// These change Global only; the screen that calls them saves.
namespace planprogress {

bool isMyPlan(int plan);
// An absent membership entry becomes false.
void ensureMembership(int plan);
void toggleMyRP(int plan);

// The day last shown, when its entry is present.
std::optional<int> plansDay(int plan);
void setPlansDay(int plan, int day);

bool isCompleted(int plan, int day, int k);
// The day's list and a false flag for every passage whose flag is absent.
void createDayEntries(int plan, int day, int passages);
// Flips the flag and returns its new value.
bool togglePassage(int plan, int day, int k);

// Every passage of every day unmarked (entries created where absent) and the day back to 0.
void resetRP(int plan);

} // namespace planprogress
