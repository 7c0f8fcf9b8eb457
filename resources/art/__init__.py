"""Drawing programs for every bitmap of the module, one module per family of instruments."""
