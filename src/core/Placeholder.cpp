// Replaced by the game-state classes.
