// Project JSON files as the chart's file format: registered once, before a chart loads or
// saves JSON (the application does it at start-up).
#pragma once

void KyrVexRegisterProjectJsonFormat();
