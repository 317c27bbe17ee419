// Keeps a library target valid while its directory has no source of its own yet.
