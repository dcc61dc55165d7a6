// Event types and the subtypes of the "other" event that the game loop
// raises itself; the numbers are those of the data file's event lists.
#pragma once

#include <cstdint>

inline constexpr int32_t kEventCreate = 0;
inline constexpr int32_t kEventAlarm = 2;
inline constexpr int32_t kEventStep = 3;
inline constexpr int32_t kEventCollision = 4;
inline constexpr int32_t kEventOther = 7;
inline constexpr int32_t kEventDraw = 8;
inline constexpr int32_t kEventPreCreate = 14;

inline constexpr int32_t kOtherOutsideRoom = 0;
inline constexpr int32_t kOtherIntersectBoundary = 1;
inline constexpr int32_t kOtherGameStart = 2;
inline constexpr int32_t kOtherGameEnd = 3;
inline constexpr int32_t kOtherRoomStart = 4;
inline constexpr int32_t kOtherRoomEnd = 5;
inline constexpr int32_t kOtherNoMoreLives = 6;
inline constexpr int32_t kOtherAnimationEnd = 7;
inline constexpr int32_t kOtherEndOfPath = 8;
inline constexpr int32_t kOtherNoMoreHealth = 9;
inline constexpr int32_t kOtherOutsideView = 40;
inline constexpr int32_t kOtherViewBoundary = 50;
