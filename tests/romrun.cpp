// Runs a cartridge with no window, for tests and for measuring.

int main() { return 1; }
