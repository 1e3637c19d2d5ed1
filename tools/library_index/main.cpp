// Writes the index of a clip library folder and its symbols' prepared forms (see
// runtime/timeline/LibraryIndex.h), so that the game's start reads only the symbols it makes. The build runs it whenever a library file changes.
//   glim_library_index FOLDER OUT
#include <cstdio>
#include <exception>

#include "runtime/storage/FileIO.h"
#include "runtime/timeline/LibraryIndex.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: glim_library_index FOLDER OUT\n");
        return 2;
    }
    try {
        // The prepared forms first: an index never names forms that are not written yet.
        const rt::LibraryIndexFiles made = rt::makeLibraryIndex(argv[1]);
        rt::fileio::writeAtomic(rt::preparedPathOf(argv[2]), made.prepared);
        rt::fileio::writeAtomic(argv[2], made.index);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glim_library_index: %s\n", e.what());
        return 1;
    }
    return 0;
}
