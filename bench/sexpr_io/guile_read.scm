;; Reads the first datum of a file with Guile's own reader, several times,
;; and prints the best time in seconds.
;; Usage: guile-3.0 --no-auto-compile guile_read.scm FILE [RUNS]
(define args (command-line))
(define file (cadr args))
(define runs (if (> (length args) 2) (string->number (caddr args)) 3))

(define (seconds-to-read)
  (let ((start (get-internal-real-time)))
    (with-fluids ((%default-port-encoding "ISO-8859-1"))
      (call-with-input-file file read))
    (/ (- (get-internal-real-time) start) (* 1.0 internal-time-units-per-second))))

(let loop ((i 0) (best #f))
  (if (< i runs)
      (let ((t (seconds-to-read)))
        (loop (+ i 1) (if (or (not best) (< t best)) t best)))
      (begin
        (display "guile_read_seconds ")
        (display best)
        (newline))))
