// The results of the editor dialogs' Execute, as the chart expects them.
#pragma once

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3 };
