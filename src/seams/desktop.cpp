// Keeps the desktop targets from being empty.
