#pragma once

#include <functional>
#include <future>
#include <memory>
#include <type_traits>

class QThreadPool;

namespace pw {

// The threads a run encodes pictures and makes pages on beside the thread that paints. They are
// made at the first run and kept until the application object goes: making them anew cost a run
// of ten tabs a tenth of its time. The application's own pool is not used, as a process forked
// after a run (the tests fork) could not use it.
QThreadPool& runThreads();

// Runs the work on one of the run's threads.
void startOnRunThread(std::function<void()> work);

// Runs the work on one of the run's threads; what it returns or throws comes through the future.
template <typename Work>
std::future<std::invoke_result_t<Work&>> onRunThread(Work work)
{
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Work&>()>>(std::move(work));
    auto result = task->get_future();
    startOnRunThread([task] { (*task)(); });
    return result;
}

} // namespace pw
