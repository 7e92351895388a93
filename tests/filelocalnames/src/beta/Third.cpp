// Fixture of the file-local name check: never compiled. Another library may reuse alpha's names.
namespace velmora {

namespace {

int helper(int value)
{
    return value;
}

} // namespace

} // namespace velmora
