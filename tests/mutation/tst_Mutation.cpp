// Mangled answers for every page: each page's development-service samples mutated with a fixed seed,
// then decoded, modelled, laid out and painted as the window would. A crash or a sanitizer report ends
// the process (the test build aborts on the first); a load that never ends fails the row.
//
// Controlled from the environment (scripts/mutate.sh sets these for the long runs):
//   VELMORA_MUTATION_MODE   "mutate" (the default) or "grow" (one list of the sample grown to 1k, 2k,
//                           4k and 8k elements, with the time of each)
//   VELMORA_MUTATION_COUNT  payloads per page (default: the short pass of the test command)
//   VELMORA_MUTATION_SEED   the seed (default 1)
//   VELMORA_MUTATION_START  the index of the first payload (default 0), to go on after a crash
//   VELMORA_MUTATION_SHARD  "i/n": only every n-th page from the i-th, so the test command runs the
//                           pages in parallel processes
//   VELMORA_MUTATION_DIR    where the payload being tried is written before each run, so a crash
//                           leaves it behind
#include "MutationRig.h"
#include "Mutator.h"

#include "design/Fonts.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define VELMORA_HAS_SANITIZER_CALLBACK 1
#endif

using namespace velmora;
using namespace velmora::mutation;

namespace {

constexpr int kShortPassPerPage = 12;

// What is being tried, for the last words of a process that dies on it.
char g_trying[512] = "";

void sayWhatWasTried()
{
    const ssize_t written = ::write(STDERR_FILENO, g_trying, std::strlen(g_trying));
    static_cast<void>(written);
}

void onAbort(int)
{
    sayWhatWasTried();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

qint64 environmentNumber(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

// A page's own seed, so that adding a page changes no other page's payloads.
std::uint64_t pageSeed(std::uint64_t seed, const char *page)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char *c = page; *c; ++c)
        hash = (hash ^ std::uint8_t(*c)) * 1099511628211ULL;
    return seed ^ hash;
}

} // namespace

class tst_Mutation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        installDesignFonts();
        std::signal(SIGABRT, onAbort);
#ifdef VELMORA_HAS_SANITIZER_CALLBACK
        __sanitizer_set_death_callback(sayWhatWasTried);
#endif
        m_rig = std::make_unique<MutationRig>();
    }

    void cleanupTestCase() { m_rig.reset(); }

    void pages_data()
    {
        QTest::addColumn<int>("page");
        const QStringList shard = qEnvironmentVariable("VELMORA_MUTATION_SHARD").split(u'/');
        const int part = shard.size() == 2 ? shard.at(0).toInt() : 0;
        const int parts = shard.size() == 2 ? std::max(1, shard.at(1).toInt()) : 1;
        for (int i = 0; i < pageCases().size(); ++i) {
            if (i % parts == part)
                QTest::newRow(pageCases().at(i).name) << i;
        }
    }
    void pages()
    {
        QFETCH(int, page);
        const PageCase &shown = pageCases().at(page);
        const QList<QByteArray> targets = m_rig->targets(shown);
        QVERIFY2(!targets.isEmpty(), "the page asked for nothing to mangle");
        for (const QByteArray &target : targets)
            std::printf("mutation %s mangles %s (%lld bytes)\n", shown.name, target.constData(),
                        static_cast<long long>(m_rig->sample(target).size()));
        if (qEnvironmentVariable("VELMORA_MUTATION_MODE") == QStringLiteral("grow"))
            grow(shown, targets.first()); // the page's own view: what it asks for first
        else
            mangle(shown, targets);
    }

private:
    void mangle(const PageCase &page, const QList<QByteArray> &targets)
    {
        const qint64 count = environmentNumber("VELMORA_MUTATION_COUNT", kShortPassPerPage);
        const qint64 start = environmentNumber("VELMORA_MUTATION_START", 0);
        const std::uint64_t seed = pageSeed(std::uint64_t(environmentNumber("VELMORA_MUTATION_SEED", 1)), page.name);
        const QString keep = qEnvironmentVariable("VELMORA_MUTATION_DIR");
        QStringList hangs;
        qint64 slowest = -1;
        qsizetype slowestBytes = 0;
        QString slowestKind;
        for (qint64 index = start; index < start + count; ++index) {
            const QByteArray &target = targets.at(qsizetype(index % targets.size()));
            const Mutant mutant = mutate(m_rig->sample(target), seed, std::uint64_t(index));
            std::snprintf(g_trying, sizeof g_trying, "\nmutation: died on page %s, payload %lld (%s, %lld bytes, %s)\n",
                          page.name, static_cast<long long>(index), qPrintable(mutant.kind),
                          static_cast<long long>(mutant.bytes.size()), target.constData());
            if (!keep.isEmpty()) {
                QFile file(QDir(keep).filePath(QString::fromLatin1(page.name) + QStringLiteral(".json")));
                if (file.open(QIODevice::WriteOnly))
                    file.write(mutant.bytes);
            }
            const PageOutcome outcome = m_rig->run(page, std::pair { target, mutant.bytes });
            if (!outcome.settled)
                hangs.append(QStringLiteral("payload %1 (%2)").arg(index).arg(mutant.kind));
            if (outcome.milliseconds > slowest) {
                slowest = outcome.milliseconds;
                slowestBytes = mutant.bytes.size();
                slowestKind = mutant.kind;
                // Said as it happens, so a run that dies later still leaves its slowest payload.
                std::printf("mutation %s slowest: %lld ms, %lld bytes, payload %lld (%s)\n", page.name,
                            static_cast<long long>(slowest), static_cast<long long>(slowestBytes),
                            static_cast<long long>(index), qPrintable(slowestKind));
                std::fflush(stdout);
            }
        }
        g_trying[0] = '\0';
        std::printf("mutation %s: tried %lld, hangs %lld, slowest %lld ms (%lld bytes, %s)\n", page.name,
                    static_cast<long long>(count), static_cast<long long>(hangs.size()), static_cast<long long>(slowest),
                    static_cast<long long>(slowestBytes), qPrintable(slowestKind));
        std::fflush(stdout);
        QVERIFY2(hangs.isEmpty(), qPrintable(QStringLiteral("loads that never ended: ") + hangs.join(QStringLiteral(", "))));
    }

    void grow(const PageCase &page, const QByteArray &target)
    {
        for (const int copies : { 0, 1000, 2000, 4000, 8000 }) {
            const QByteArray bytes = copies ? grown(m_rig->sample(target), copies) : m_rig->sample(target);
            std::snprintf(g_trying, sizeof g_trying, "\nmutation: died on page %s, grown to %d\n", page.name, copies);
            const PageOutcome outcome = m_rig->run(page, std::pair { target, bytes });
            std::printf("grow %s: %d copies, %lld bytes, %lld ms%s\n", page.name, copies, static_cast<long long>(bytes.size()),
                        static_cast<long long>(outcome.milliseconds), outcome.settled ? "" : " (never settled)");
            std::fflush(stdout);
        }
        g_trying[0] = '\0';
    }

    std::unique_ptr<MutationRig> m_rig;
};

VELMORA_TEST_MAIN(tst_Mutation)
#include "tst_Mutation.moc"
