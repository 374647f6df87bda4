#pragma once

// Makes a compact font the application's font, so that the captions fit the
// controls' fixed bounds. Call once, after the application object exists.
void UseCompactFont();
