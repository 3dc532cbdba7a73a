#pragma once
// Round starts of the day, read by piece generation.

// Seconds since the Unix epoch (32 bits) when checkTodayPlayTimes() last ran.
extern int policyStartTime;
// Main-puzzle round starts today before the latest one: 0 at the first of the day.
extern int todayPlayTimes;

// Called when the main scene starts and at every round reset.
void checkTodayPlayTimes();
