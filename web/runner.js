// Runs the program in slices that give the page back between them, so that a
// program that never stops leaves the page usable and Stop works at once. As
// fast as the model goes, or at the calculator's own pace (each step its own
// time) or a multiple of it.
const Runner = (() => {
  'use strict';
  // The calculator's time of one step where the model does not give it: an
  // approximation of a simple step's.
  const APPROXIMATE_STEP_SECONDS = 0.25;
  const SLICE_MS = 8;

  class Runner {
    // calculator() gives the calculator to run; stepSeconds() the calculator's time of the step
    // it ran last, 0 where the model does not know it; shown() is called as the run goes on
    // (at most once a frame), ended(outcome) when it ends.
    constructor({ calculator, stepSeconds, shown, ended }) {
      this.calculator = calculator;
      this.stepSeconds = stepSeconds || (() => 0);
      this.shown = shown;
      this.ended = ended;
      this.running = false;
      this.pace = 0;  // 0: as fast as the model goes; else how many times the calculator's pace
      this.paced = { started: 0, seconds: 0 };
      this.timer = 0;
      this.sliceSteps = 2000;
      this.frameRequested = false;
    }

    start() {
      if (this.running) return;
      this.running = true;
      this.paced = { started: performance.now(), seconds: 0 };
      this.schedule(0);
    }

    stop() {
      if (!this.running) return;
      this.finish('stopped by you');
    }

    finish(outcome) {
      this.running = false;
      clearTimeout(this.timer);
      this.timer = 0;
      this.ended(outcome);
    }

    schedule(delay) { this.timer = setTimeout(() => this.slice(), delay); }

    // At the calculator's pace the next step waits for the time of the one just run.
    stepMs() { return (this.stepSeconds() || APPROXIMATE_STEP_SECONDS) * 1000; }

    slice() {
      if (!this.running) return;
      const calculator = this.calculator();
      let outcome;
      if (this.pace) {
        // The steps whose calculator's time has come, each counted at its own time;
        // then a wait until the next one's.
        const paced = this.paced;
        const due = ((performance.now() - paced.started) / 1000) * this.pace;
        let steps = 0;
        do {
          outcome = calculator.run(1);
          paced.seconds += this.stepMs() / 1000;
        } while (outcome === 'running' && paced.seconds <= due && ++steps < 10000);
        if (outcome === 'running')
          this.schedule(Math.max(0, (paced.seconds / this.pace) * 1000 - (performance.now() - paced.started)));
      } else {
        const started = performance.now();
        outcome = calculator.run(this.sliceSteps);
        const took = performance.now() - started;
        // As many steps as fill a slice of a few milliseconds.
        if (took < SLICE_MS / 2 && this.sliceSteps < 1 << 24) this.sliceSteps *= 2;
        else if (took > SLICE_MS && this.sliceSteps > 64) this.sliceSteps >>= 1;
        if (outcome === 'running') this.schedule(0);
      }
      if (outcome !== 'running') { this.finish(outcome); return; }
      if (!this.frameRequested) {
        this.frameRequested = true;
        requestAnimationFrame(() => { this.frameRequested = false; if (this.running) this.shown(); });
      }
    }
  }
  Runner.APPROXIMATE_STEP_SECONDS = APPROXIMATE_STEP_SECONDS;
  return Runner;
})();
