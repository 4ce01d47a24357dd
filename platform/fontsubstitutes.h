#pragma once

// Maps the font names the layouts use to installed fonts with the same
// metrics, so that texts keep the sizes the layouts were designed with.
void installFontSubstitutes();
