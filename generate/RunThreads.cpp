#include "RunThreads.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <openssl/crypto.h>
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

void startOnRunThread(std::function<void()> work)
{
    runThreads().start([work = std::move(work)] {
        work();
        // The work hashes with OpenSSL, which keeps state for each thread it ran on and frees it
        // as the thread ends; but the process may end while a thread is ending, and that state
        // would then be lost. It is given back after each piece of work.
        OPENSSL_thread_stop();
    });
}

} // namespace pw
