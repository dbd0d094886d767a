// Keeps a layer library non-empty while its folder has no units yet.
