// The timeline built-ins (timeline_exists ... timeline_max_moment).
#pragma once

void InitTimelineFunctions();
