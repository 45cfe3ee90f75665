// sound.h - the speaker and the wait.
//
// What this header holds: sound, nosound, delay, beep.
#pragma once

// Starts a tone of `hertz` (until nosound). Each tone started counts as one beep.
void sound(int hertz);
// Stops the tone.
void nosound();
// Waits `ms` milliseconds (the window keeps being shown; script mode returns at once).
void delay(int ms);
// The short tone of every screen: 440 Hz for 35 ms.
void beep();
