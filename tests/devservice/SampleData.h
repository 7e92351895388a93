#pragma once

#include <QDir>

namespace velmora::test {

// The development service's sample files in the checkout.
inline QDir sampleData()
{
    return QDir(qEnvironmentVariable("VELMORA_TEST_SOURCE_DIR") + QStringLiteral("/tools/devservice/data"));
}

} // namespace velmora::test
