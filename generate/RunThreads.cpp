#include "RunThreads.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <pthread.h>

namespace pw {

namespace {

QThreadPool* g_pool = nullptr;

} // namespace

QThreadPool& runThreads()
{
    if (!g_pool) {
        // In a forked child the pool's threads are not there, and waiting for them would not end:
        // the child forgets the pool, whose memory is its parent's to free.
        [[maybe_unused]] static const bool forgottenAtFork = pthread_atfork(nullptr, nullptr, [] { g_pool = nullptr; })
                                                             == 0;
        g_pool = new QThreadPool;
        qAddPostRoutine([] {
            delete g_pool;
            g_pool = nullptr;
        });
    }
    return *g_pool;
}

} // namespace pw
