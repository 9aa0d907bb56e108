#pragma once

// The easing of every hover and colour fade: rises from 0 to 1 with zero slope at both ends.
// Callers clamp x to [0, 1] first.
inline float smoothStep (float x) noexcept { return x * x * (3.0f - 2.0f * x); }
