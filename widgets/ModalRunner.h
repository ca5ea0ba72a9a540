#pragma once

#include <functional>

namespace pw {

// How a dialog of the class runs modally: its exec(), or, set by a test, a function that works the
// dialog and answers at once with what exec() would (QDialog::Accepted or Rejected), so that no
// test blocks.
template <class Dialog>
class ModalRunner {
public:
    using Function = std::function<int(Dialog&)>;

    static int run(Dialog& dialog) { return function() ? function()(dialog) : dialog.exec(); }
    // An empty function brings exec() back.
    static void setForTesting(Function f) { function() = std::move(f); }

private:
    static Function& function()
    {
        static Function f;
        return f;
    }
};

} // namespace pw
