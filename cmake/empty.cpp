// Keeps the game library non-empty while folders fill up.
