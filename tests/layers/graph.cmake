# The library graph of the fixture tree: one library, the pages.
set(reachable_pages pages)
