#pragma once
// Saving rows to the cloud drive: what the save command is doing, and the run's taskbar progress.
#include "main/taskbar_progress.h"

struct SaveRun {
  // What the save command is doing, from the press that starts a run until that run has ended
  // (its wait for a stopped run's last worker included), or while the pop-up entry's single worker
  // runs. A press meanwhile starts nothing, so this window never runs two transfers at once.
  enum class Activity {
    Idle,
    Preparing,  // a press checks the client and asks for confirmation
    Saving,     // the run goes through the rows; a press of the save button stops it
    Ending,     // stopped or ended: waits for its last worker and tells the outcome
    SingleRow,  // the pop-up entry's single worker
  };
  Activity activity = Activity::Idle;
  // A stop press, or the status box's report that the run cannot go on.
  bool stopRequested = false;
  TaskbarProgress taskbar;

  // A run of the save command, as opposed to the single row or nothing.
  bool IsRun() const {
    return activity == Activity::Preparing || activity == Activity::Saving || activity == Activity::Ending;
  }
};
