#pragma once

class QPaintDevice;

// Device pixels per quarter millimetre of a printer (at least 1), by which
// line widths on paper are multiplied; 1 for every other device.
int GetPrintScale(const QPaintDevice* device);
