// Placeholder for an area whose modules are not written yet.
