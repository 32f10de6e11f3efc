#pragma once

// Registers the embedded resource tree (skin images, dialog forms, style sheet).
// Safe to call more than once; the program calls it first thing at start-up and every
// test that opens a ":/" path calls it before.
void initResources();
