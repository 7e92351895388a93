#pragma once

#include <QLibrary>
#include <QString>

namespace velmora {

// Finds a library's functions by name, for a Functions type of loadOnFirstUse.
class LibraryResolver
{
public:
    explicit LibraryResolver(QLibrary &library) : m_library(library) { }

    // Points `function` at the library's `symbol`; false when the library has none.
    template <typename Function>
    bool operator()(Function &function, const char *symbol) const
    {
        function = reinterpret_cast<Function>(m_library.resolve(symbol));
        return function != nullptr;
    }

private:
    QLibrary &m_library;
};

// A system library the program loads when it first needs it rather than at start, so that a launch
// that needs none of it yet (the tray alone) does not map it. `Functions` holds the library's function
// pointers and a `bool resolve(const LibraryResolver &)` that finds them all (and may start the library).
// Loaded on the first call, once for every thread, and never unloaded; null when the library or one of
// its functions cannot be found.
template <typename Functions>
const Functions *loadOnFirstUse(const char *name, int sonameVersion)
{
    static const Functions *loaded = [name, sonameVersion]() -> const Functions * {
        static QLibrary library(QString::fromLatin1(name), sonameVersion);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        static Functions functions;
        if (!library.load() || !functions.resolve(LibraryResolver(library)))
            return nullptr;
        return &functions;
    }();
    return loaded;
}

// A deleter that frees through a function of such a library: `library` returns the loaded Functions,
// `free` is the member that holds the freeing function. Only objects the library made are freed with it,
// so it is loaded by then.
template <auto library, auto free>
struct FreeWith
{
    template <typename T>
    void operator()(T *pointer) const
    {
        (library()->*free)(pointer);
    }
};

} // namespace velmora
